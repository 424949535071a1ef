/*
 * Runs the whole app from short scripts against a local content host and checks the main menu:
 * rubric bar, drawer, video list, player page, offline banner and account rows. A fixture's
 * constructor starts the host with a made-up catalogue. Each test then runs a script that taps,
 * waits and writes named JSON dumps into the test's folder, and reads the dumps once the run has
 * returned. What the app stored outlives a run, so a second run in the same test starts from what
 * the first one left.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "account/PlayerData.h"
#include "app/AppScreensFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "support/StoredSettings.h"

namespace vitrina {
namespace {

using testing::Dump;

// Three white-listed categories of 12, 6 and 9 videos, each with three versions and an 800 x 452 cover.
class MainScreensTest : public testing::AppScreensTest {
 protected:
  MainScreensTest() {
    // The categories are listed as Noticias, Deportes, Cine, while the tests expect Cine,
    // Deportes, Noticias, so an app that merely kept the host's order would fail them.
    StartContentHost(testing::MakeCatalogue(
        {{"59281", "Noticias", 12}, {"59251", "Deportes", 6}, {"59227", "Cine", 9}},
        [](const std::string& id) { return std::vector<std::string>{"/v/" + id + "/low.mp4", "/v/" + id + "/mid.mp4", "/v/" + id + ".mp4"}; },
        [](const std::string& id) { return "/covers/grey/800x452/" + id + ".jpg"; }));
  }
};

TEST_F(MainScreensTest, TheRefreshedCatalogueFillsTheBarTheDrawerAndTheListWithThumbnailsFetchedOnce) {
  // Declared before the run, so that the lines logged during it are captured.
  engine::LogCapture log;
  ASSERT_EQ(Run("wait-until-refreshed\nwait 240\ndump " + DumpPath("refreshed.json") + "\n"), 0);
  const Dump dump(dir / "refreshed.json");
  // "TV" is not a category of the catalogue, yet it has to follow the three that are, here and in
  // the drawer.
  EXPECT_EQ(dump.TextsUnder("RubricBarContent", "Label"), (std::vector<std::string>{"Cine", "Deportes", "Noticias", "TV"}));
  EXPECT_EQ(dump.TextsUnder("DrawerListContent", "Label"), (std::vector<std::string>{"Cine", "Deportes", "Noticias", "TV"}));
  const std::vector<boost::json::object> barButtons = dump.All("RubricButton");
  // An assertion that ends the test, because the lines below index into the list.
  ASSERT_EQ(barButtons.size(), 4u);
  // The first rubric is the chosen one at the start, which is why the first cell below holds a
  // Cine video.
  EXPECT_TRUE(barButtons[0].at("on").as_bool());
  EXPECT_FALSE(barButtons[1].at("on").as_bool());
  EXPECT_FALSE(dump.Visible("Cover"));
  EXPECT_TRUE(dump.Visible("Cell 0"));
  EXPECT_EQ(dump.TextsUnder("Cell 0", "Title"), std::vector<std::string>{"Cine 1"});

  // Every visible cell's thumbnail is on screen, and each address was fetched once.
  int thumbnails = 0;
  for (const boost::json::object& e : dump.All("Thumbnail")) {
    // Elements that carry no picture or are not visible make no claim about fetching, and the path
    // test below also drops thumbnails that lie outside the list's cells.
    if (!e.contains("picture") || !e.at("visible").as_bool()) continue;
    const std::string path(e.at("path").as_string());
    if (path.find("/Cell ") == std::string::npos) continue;
    ++thumbnails;
    EXPECT_TRUE(e.at("picture_shown").as_bool()) << path;
    const std::string address(e.at("picture").as_string());
    // The dump holds the full address but the host counts by path, so the host's own address is
    // cut off the front: what remains has the form "/covers/grey/800x452/<id>.jpg".
    const std::string picturePath = address.substr(host->address().size());
    EXPECT_EQ(host->RequestCount(picturePath), 1) << picturePath;
  }
  // Without this floor the loop would also pass when it skipped every element.
  EXPECT_GE(thumbnails, 6);
}

TEST_F(MainScreensTest, TheDrawerChoosesARubricAndBackClosesItPopsThePlayerThenLeavesTheAppRunning) {
  // On 1080 x 1920 a layout unit is 3 pixels: the drawer's second rubric row is at 350 units down
  // (the list begins under the top rows "Inicio", "Buscar" and "Seguir viendo").
  const std::string script =
      "wait-until-refreshed\nwait 30\n"
      "tap-name DrawerButton\nwait 30\ndump " + DumpPath("open.json") + "\n"
      "tap 300 1050\nwait 30\ndump " + DumpPath("chosen.json") + "\n"
      "tap-name DrawerButton\nwait 30\nback\nwait 30\ndump " + DumpPath("closed.json") + "\n"
      "tap-name \"Cell 1\"\nwait 30\ndump " + DumpPath("player.json") + "\n"
      "back\nwait 30\ndump " + DumpPath("back.json") + "\n"
      "back\nwait 10\ndump " + DumpPath("background.json") + "\n";
  engine::LogCapture log;
  ASSERT_EQ(Run(script), 0);

  const Dump open(dir / "open.json");
  EXPECT_TRUE(open.One("DrawerCanvas").at("params").at("navigation").as_bool());
  EXPECT_TRUE(open.Visible("Drawer"));

  const Dump chosen(dir / "chosen.json");
  EXPECT_FALSE(chosen.One("DrawerCanvas").at("params").at("navigation").as_bool());
  const std::vector<boost::json::object> bar = chosen.All("RubricButton");
  ASSERT_EQ(bar.size(), 4u);
  EXPECT_FALSE(bar[0].at("on").as_bool());
  // The tap at y 1050 is 350 units times 3 pixels, the row of the second rubric, so Deportes is
  // now on and Cine off.
  EXPECT_TRUE(bar[1].at("on").as_bool());
  EXPECT_EQ(chosen.TextsUnder("Cell 0", "Title"), std::vector<std::string>{"Deportes 1"});

  const Dump closed(dir / "closed.json");
  EXPECT_FALSE(closed.One("DrawerCanvas").at("params").at("navigation").as_bool());
  EXPECT_TRUE(closed.Visible("Cell 0"));

  const Dump player(dir / "player.json");
  EXPECT_TRUE(player.Visible("PlayerPage"));
  // Cells count from 0 and titles from 1: "Cell 1" of the chosen Deportes opens "Deportes 2".
  EXPECT_EQ(player.One("VideoTitle").at("text").as_string(), "Deportes 2");

  const Dump back(dir / "back.json");
  EXPECT_FALSE(back.Visible("VideoTitle"));
  EXPECT_TRUE(back.Visible("Cell 0"));

  const Dump background(dir / "background.json");
  // Only the last back reached the shell.
  EXPECT_EQ(log.Count("The app moves to the background (no window to minimise); it keeps running."), 1);
  // This dump was written after the last back, so the script and the screens were still working by
  // then.
  EXPECT_TRUE(background.Visible("Cell 0"));
}

TEST_F(MainScreensTest, WithoutTheHostTheStoredCatalogueShowsAtOnceUnderTheOfflineBanner) {
  // This run has to come first and with the host up: it leaves behind the stored catalogue that
  // the second run shows.
  ASSERT_EQ(Run("wait-until-refreshed\nwait 5\n"), 0);
  host->Stop();
  // The first dump is taken before the script waits for the refresh, so it shows what the stored
  // catalogue alone puts on screen. The banner is looked for only after that wait.
  ASSERT_EQ(Run("wait 2\ndump " + DumpPath("first.json") + "\nwait-until-refreshed\nwait 5\ndump " + DumpPath("offline.json") +
                "\ntap-name \"Cell 0\"\nwait 60\ndump " + DumpPath("player.json") + "\n"),
            0);
  const Dump first(dir / "first.json");
  EXPECT_EQ(first.TextsUnder("RubricBarContent", "Label"), (std::vector<std::string>{"Cine", "Deportes", "Noticias", "TV"}));
  EXPECT_TRUE(first.Visible("Cell 0"));
  const Dump offline(dir / "offline.json");
  EXPECT_TRUE(offline.Visible("Cover"));
  EXPECT_EQ(offline.One("CoverText").at("text").as_string(), "Sin conexión: catálogo guardado");
  EXPECT_TRUE(offline.Visible("Cell 0"));
  // The banner belongs to the main menu: a page opened over it hides it.
  const Dump player(dir / "player.json");
  EXPECT_TRUE(player.Visible("VideoTitle"));
  EXPECT_FALSE(player.Visible("Cover"));
}

TEST_F(MainScreensTest, AFirstStartWithoutTheHostSaysNothingIsStoredYet) {
  // Stopped before any run, so no catalogue was ever stored. The wait for the refresh still has to
  // end, with the refresh having failed, or the script would not reach its dump.
  host->Stop();
  ASSERT_EQ(Run("wait-until-refreshed\nwait 5\ndump " + DumpPath("empty.json") + "\n"), 0);
  const Dump empty(dir / "empty.json");
  EXPECT_TRUE(empty.Visible("Cover"));
  EXPECT_EQ(empty.Text("CoverText"), "Sin conexión: aún no hay catálogo guardado");
}

TEST_F(MainScreensTest, TheDrawersAccountRowsOpenTheContactPageTheTermsAndTheLoginScreen) {
  // The terms row is expected to open this address with "/condiciones" appended, which the log
  // line checked below shows.
  WriteSettings({{"web_host", "https://web.vitrina.test"}});
  // After "Condiciones" the script opens the drawer again without a back, since the terms open
  // outside the app and put no page over the menu. The contact page does need one.
  const std::string script =
      "wait 10\ntap-name DrawerButton\nwait 30\ntap-name Contacto\nwait 40\ndump " + DumpPath("contact.json") + "\n"
      "tap-name PushToggle\nwait 5\ndump " + DumpPath("switched.json") + "\nback\nwait 30\n"
      "tap-name DrawerButton\nwait 30\ntap-name Condiciones\nwait 30\n"
      "tap-name DrawerButton\nwait 30\ntap-name Iniciar sesión\nwait 30\ndump " + DumpPath("login.json") + "\n";
  engine::LogCapture log;
  ASSERT_EQ(Run(script), 0);

  const Dump contact(dir / "contact.json");
  EXPECT_TRUE(contact.Visible("ContactPage"));
  EXPECT_EQ(contact.Text("Version"), "1.0.0");
  EXPECT_TRUE(contact.One("PushToggle").at("on").as_bool());  // on until switched off
  EXPECT_FALSE(Dump(dir / "switched.json").One("PushToggle").at("on").as_bool());
  EXPECT_EQ(log.Count("Open address (no desktop to open it on): https://web.vitrina.test/condiciones"), 1);
  const Dump login(dir / "login.json");
  EXPECT_TRUE(login.Visible("LoginContent"));
  EXPECT_TRUE(login.Visible("AlreadyRegistered"));
  // Reads the stored settings once the app's run is over, so the switch must have been saved and
  // not just redrawn.
  engine::Runtime runtime;
  testing::UseStoredSettings(runtime, DataPath());
  EXPECT_FALSE(PlayerData::PushNotificationsEnabled());
}

// Category names of three lengths: one shorter than a bar button's least width, one that fits
// whole in a wider button, one too long even for the widest.
class LongRubricNamesTest : public testing::AppScreensTest {
 protected:
  LongRubricNamesTest() {
    StartContentHost(testing::MakeCatalogue(
        {{"59281", "Documentales y reportajes", 2}, {"59251", "Series de televisión", 2}, {"59227", "Cine", 2}},
        [](const std::string& id) { return std::vector<std::string>{"/v/" + id + ".mp4"}; },
        [](const std::string& id) { return "/covers/grey/800x452/" + id + ".jpg"; }));
  }
};

// Each button's width is compared with two limits: the short names must sit on the lower one, the
// longest on the upper one, and the middle one strictly between them, which shows that its width
// comes from its label.
TEST_F(LongRubricNamesTest, BarButtonsAreAsWideAsTheirLabelsBetweenTheLeastWidthAndTheWidest) {
  ASSERT_EQ(Run("wait-until-refreshed\nwait 10\ndump " + DumpPath("bar.json") + "\n"), 0);
  const Dump dump(dir / "bar.json");
  // A rectangle is x, y, width, height, so index 0 is the left edge and index 2 the width.
  const auto rectOf = [](const boost::json::object& e, std::size_t i) { return e.at("rect").as_array()[i].to_number<double>(); };
  // On 1080 x 1920 a layout unit is 3 pixels: the least width is 104 units, the widest 60% of the bar.
  constexpr double kLeast = 312;
  // Taken from the bar's measured width: a bar of 1080 pixels would give 648.
  const double widest = rectOf(dump.One("RubricBar"), 2) * 0.6;
  const std::vector<std::string> labels = dump.TextsUnder("RubricBarContent", "Label");
  const std::vector<boost::json::object> buttons = dump.All("RubricButton");
  ASSERT_EQ(labels.size(), 4u);
  ASSERT_EQ(buttons.size(), 4u);
  std::map<std::string, double> widths;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Pairs a label with a button by position, which relies on both lists coming in the same order
    // and on the equal sizes asserted above.
    widths[labels[i]] = rectOf(buttons[i], 2);
    // One after another, none over the next.
    if (i > 0) {
      // The left edge must equal the previous button's left edge plus its width: after a button at
      // 0 that is 312 wide, the next starts at 312.
      EXPECT_NEAR(rectOf(buttons[i], 0), rectOf(buttons[i - 1], 0) + rectOf(buttons[i - 1], 2), 0.01) << labels[i];
    }
  }
  EXPECT_DOUBLE_EQ(widths.at("Cine"), kLeast);
  EXPECT_DOUBLE_EQ(widths.at("TV"), kLeast);
  EXPECT_GT(widths.at("Series de televisión"), kLeast);
  EXPECT_LT(widths.at("Series de televisión"), widest);
  // The limit is a product with 0.6, so a small tolerance absorbs rounding, while the least width
  // is a whole number of pixels and is compared as such.
  EXPECT_NEAR(widths.at("Documentales y reportajes"), widest, 0.01);
}

}  // namespace
}  // namespace vitrina
