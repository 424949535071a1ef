#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "app/AppScreensFixture.h"
#include "platform/engine/Log.h"
#include "content-host/ContentApi.h"
#include "host-common/Fault.h"

namespace vitrina {
namespace {

using testing::Dump;

// "Cine" (first in the bar) of 9 videos, "Deportes" of 20 (more than a screen holds), "Noticias"
// of 12 and "Vacía" of none.
class BrowseStatesTest : public testing::AppScreensTest {
 protected:
  BrowseStatesTest() {
    StartContentHost(testing::MakeCatalogue(
        {{"59281", "Noticias", 12}, {"59251", "Deportes", 20}, {"59227", "Cine", 9}, {"59269", "Vacía", 0}},
        [](const std::string& id) { return std::vector<std::string>{"/v/" + id + "/low.mp4", "/v/" + id + "/mid.mp4", "/v/" + id + ".mp4"}; },
        [](const std::string& id) { return "/covers/grey/800x452/" + id + ".jpg"; }));
  }

  // The label of the bar button that is on, empty when none is.
  static std::string BarChoice(const Dump& dump) {
    const std::vector<std::string> labels = dump.TextsUnder("RubricBarContent", "Label");
    const std::vector<boost::json::object> buttons = dump.All("RubricButton");
    for (std::size_t i = 0; i < buttons.size() && i < labels.size(); ++i) {
      if (buttons[i].at("on").as_bool()) return labels[i];
    }
    return "";
  }
};

// The stored catalogue is usable while the start-up refresh runs: a rubric chosen then, and the
// place scrolled to in it, are still there when the refresh ends.
TEST_F(BrowseStatesTest, ARubricChosenDuringTheRefreshStaysChosenWithItsPlaceWhenTheRefreshEnds) {
  ASSERT_EQ(Run("wait-until-refreshed\nwait 5\n"), 0);
  // The host answers the next category list only once the script has written its first dump,
  // however slow the frames: until then the catalogue is held.
  std::promise<void> held;
  std::thread holder([&] {
    host->EditCatalogue([&](contenthost::Catalogue&) {
      held.set_value();
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!std::filesystem::exists(dir / "during.json") && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
  });
  held.get_future().wait();
  const std::string script = "wait 5\ntap-text \"Deportes\"\nwait 5\ndrag 540 1700 540 1100 30\nwait 40\ndump " +
                             DumpPath("during.json") + "\nwait-until-refreshed\nwait 30\ndump " + DumpPath("after.json") + "\n";
  const int status = Run(script);
  holder.join();
  ASSERT_EQ(status, 0);

  const Dump during(dir / "during.json");
  ASSERT_EQ(during.Text("CoverText"), "Actualizando catálogo…") << "the refresh had ended before the choice";
  EXPECT_EQ(BarChoice(during), "Deportes");
  const std::vector<std::string> shown = during.CellTitles("VideoList");
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.front(), "Deportes 1") << "the drag scrolled the list";

  const Dump after(dir / "after.json");
  EXPECT_FALSE(after.Visible("Cover"));
  EXPECT_EQ(BarChoice(after), "Deportes");
  EXPECT_EQ(after.CellTitles("VideoList"), shown);
}

// A first start without the catalogue's host: the list area says so and offers a retry, which
// shows the updating banner again and, once the host answers, fills the bar and the list.
TEST_F(BrowseStatesTest, AFailedFirstRefreshOffersARetryThatFillsTheScreenWhenItSucceeds) {
  host->SetFault(contenthost::ContentApi::kRubricPath, "", hostcommon::Fault::Parse("drop,times:2"));
  const std::string script = "wait-until-refreshed\nwait 5\ndump " + DumpPath("failed.json") +
                             "\ntap-name RetryRefresh\ndump " + DumpPath("retrying.json") +
                             "\nwait-until-visible \"Cell 0\"\nwait 5\ndump " + DumpPath("filled.json") + "\n";
  ASSERT_EQ(Run(script), 0);

  const Dump failed(dir / "failed.json");
  EXPECT_EQ(failed.Text("CoverText"), "Sin conexión: aún no hay catálogo guardado");
  EXPECT_TRUE(failed.Visible("NoticeText"));
  EXPECT_EQ(failed.Text("NoticeText"), "No se pudo cargar el catálogo");
  EXPECT_TRUE(failed.Visible("RetryRefresh"));
  EXPECT_EQ(failed.TextsUnder("RetryRefresh", "Label"), std::vector<std::string>{"Reintentar"});

  const Dump retrying(dir / "retrying.json");
  EXPECT_TRUE(retrying.Visible("Cover"));
  EXPECT_EQ(retrying.Text("CoverText"), "Actualizando catálogo…");
  EXPECT_FALSE(retrying.Visible("RetryRefresh"));

  const Dump filled(dir / "filled.json");
  EXPECT_EQ(filled.TextsUnder("RubricBarContent", "Label"), (std::vector<std::string>{"Cine", "Deportes", "Vacía", "Noticias", "TV"}));
  EXPECT_EQ(BarChoice(filled), "Cine");
  EXPECT_EQ(filled.TextsUnder("Cell 0", "Title"), std::vector<std::string>{"Cine 1"});
  EXPECT_FALSE(filled.Visible("Cover"));
  EXPECT_FALSE(filled.Visible("NoticeText"));
  EXPECT_EQ(host->RequestCount(contenthost::ContentApi::kRubricPath), 3) << "two dropped, the second a retry of the client's own";
}

// A rubric without videos says so; the view switch shows only over videos, never over the live
// panel, where a tap on it would change the view used later without showing it.
TEST_F(BrowseStatesTest, AnEmptyRubricSaysSoAndTheViewSwitchShowsOnlyOverVideos) {
  const std::string script = "wait-until-refreshed\nwait 10\ndump " + DumpPath("cine.json") + "\ntap-text \"Vacía\"\nwait 10\ndump " +
                             DumpPath("empty.json") + "\ntap-name DrawerButton\nwait 30\n" +
                             // The drawer shows whole rows: the live entry, the fifth, lies past its end.
                             "drag 300 1300 300 700 20\nwait 30\ntap-text \"TV\"\nwait 30\ndump " + DumpPath("live.json") +
                             "\ntap-name DrawerButton\nwait 30\ntap-text \"Deportes\"\nwait 30\ndump " + DumpPath("deportes.json") + "\n";
  ASSERT_EQ(Run(script), 0);
  struct Case {
    const char* file;
    bool notice;
    bool viewSwitch;
    bool list;
  };
  for (const Case& c : {Case{"cine.json", false, true, true}, Case{"empty.json", true, false, false},
                        Case{"live.json", false, false, false}, Case{"deportes.json", false, true, true}}) {
    SCOPED_TRACE(c.file);
    const Dump dump(dir / c.file);
    EXPECT_EQ(dump.Visible("NoticeText"), c.notice);
    EXPECT_EQ(dump.Visible("ViewSwitch"), c.viewSwitch);
    EXPECT_EQ(dump.Visible("Cell 0"), c.list);
    if (c.notice) {
      EXPECT_EQ(dump.Text("NoticeText"), "Esta categoría no tiene vídeos");
    }
    EXPECT_FALSE(dump.Visible("RetryRefresh"));
  }
  EXPECT_TRUE(Dump(dir / "live.json").Visible("LivePanel"));
}

// A landscape screen is drawn upright from the start (the main menu holds the screen upright), and
// laid out so: the drawer's rubric list shows its rows, the login form fits; full screen turns
// the screen and the player fills it, and leaving full screen lays the screen out upright again.
TEST_F(BrowseStatesTest, AScreenStartedInLandscapeIsLaidOutInTheOrientationItIsDrawnIn) {
  const std::string script =
      "wait-until-refreshed\nwait 10\ntap-name DrawerButton\nwait 30\ndump " + DumpPath("drawer.json") +
      "\nback\nwait 30\ntap-name \"Cell 0\"\nwait 40\ntap-name FullscreenButton\nwait 90\ndump " + DumpPath("full.json") +
      "\nback\nwait 90\nback\nwait 40\ntap-name DrawerButton\nwait 30\ndump " + DumpPath("upright.json") +
      "\ntap-name \"Iniciar sesión\"\nwait 30\ntap-name AlreadyRegistered\nwait 40\ndump " + DumpPath("login.json") + "\n";
  ASSERT_EQ(Run(script, 3000, {"--screen", "1920x1080"}), 0);
  const auto rect = [](const Dump& dump, const std::string& name) {
    const boost::json::array& r = dump.One(name).at("rect").as_array();
    return std::vector<double>{r[0].to_number<double>(), r[1].to_number<double>(), r[2].to_number<double>(),
                               r[3].to_number<double>()};
  };
  // Portrait 1080 x 1920: a layout unit is 3 pixels, a drawer row 48 units.
  for (const char* file : {"drawer.json", "upright.json"}) {
    SCOPED_TRACE(file);
    const Dump drawer(dir / file);
    EXPECT_EQ(rect(drawer, "Closer"), (std::vector<double>{0, 0, 1080, 1920}));
    EXPECT_EQ(rect(drawer, "Drawer")[3], 1920);
    EXPECT_GE(rect(drawer, "DrawerList")[3], 3 * 144) << "three rows or more, not a sliver";
    const std::vector<double> last = rect(drawer, "Iniciar sesión");
    EXPECT_LE(last[1] + last[3], 1920);
    EXPECT_GE(last[1] + last[3], 1920 - 48);
  }
  const Dump full(dir / "full.json");
  EXPECT_EQ(full.Param("PlayerArea", "fullscreen"), 1);
  EXPECT_EQ(rect(full, "PlayerArea"), (std::vector<double>{0, 0, 1920, 1080}));
  const Dump login(dir / "login.json");
  const std::vector<double> enter = rect(login, "LoginButton");
  EXPECT_GE(enter[1], 0);
  EXPECT_LT(enter[1] + enter[3], 1920 - 600) << "under the fields, not pushed down by the width's difference";
  EXPECT_EQ(login.TextsUnder("LoginButton", "Label"), std::vector<std::string>{"Entrar"});
}

// The contact page has the action bar's title only, and a row whose address cannot be made
// (no web_host, no store_details_url) reads as unavailable and takes no tap.
TEST_F(BrowseStatesTest, TheContactPagesRowsWithoutAnAddressAreInactive) {
  const std::string script = "wait 10\ntap-name DrawerButton\nwait 30\ntap-name Contacto\nwait 40\ndump " + DumpPath("contact.json") +
                             "\ntap-name ContactTerms\nwait 5\ntap-name RateApp\nwait 5\n";
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "with the settings" : "without them");
    if (linked) WriteSettings({{"web_host", "https://web.vitrina.test"}, {"store_details_url", "https://tienda.vitrina.test/app"}});
    engine::LogCapture log;
    ASSERT_EQ(Run(script), 0);
    const Dump contact(dir / "contact.json");
    EXPECT_TRUE(contact.Visible("ContactPage"));
    EXPECT_FALSE(contact.Has("ContactTitle"));
    EXPECT_EQ(contact.TextsUnder("ContactTerms", "Hint"), std::vector<std::string>{linked ? "Abrir" : "No disponible"});
    EXPECT_EQ(contact.TextsUnder("RateApp", "Hint"), std::vector<std::string>{linked ? "Tienda" : "No disponible"});
    EXPECT_EQ(log.Count("Open address (no desktop to open it on): https://web.vitrina.test/condiciones"), linked ? 1 : 0);
    EXPECT_EQ(log.Contains("Open address (no desktop to open it on): https://tienda.vitrina.test/app"), linked);
  }
}

}  // namespace
}  // namespace vitrina
