/*
 * Checks the layout of the app's screens at several screen sizes. Scripts walk through the
 * browsing, player and account screens and dump each one; a Shot then loads a dump together with
 * the screen's box and layout unit. ExpectFit applies the general rules to every dump, and the
 * tests add what is particular to a screen, such as a cut button in the bar or the smallest size
 * of a control. Positions are compared in pixels with a little slack, while minimum sizes are
 * given in layout units so that one figure serves each screen.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/AppScreensFixture.h"
#include "support/FileContents.h"
#include "support/MediaHost.h"

namespace vitrina {
namespace {

using testing::Dump;

// A rectangle in screen pixels, with y growing downwards.
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  double right() const { return x + w; }
  double bottom() const { return y + h; }
};

// Reads four numbers in the order x, y, width, height. A missing key or a value that is not a
// number throws, which fails the test.
Box BoxOf(const boost::json::object& e, const char* key = "rect") {
  const boost::json::array& r = e.at(key).as_array();
  return {r[0].to_number<double>(), r[1].to_number<double>(), r[2].to_number<double>(), r[3].to_number<double>()};
}

// The slack applies to each side separately and absorbs rounding: with the default of 1, an inner
// box starting at -1 passes in an outer one starting at 0, and one starting at -1.5 does not.
bool Inside(const Box& inner, const Box& outer, double slack = 1) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.right() <= outer.right() + slack &&
         inner.bottom() <= outer.bottom() + slack;
}

std::string PathOf(const boost::json::object& e) { return std::string(e.at("path").as_string()); }
// The added slash keeps "Cell 1" from passing as an ancestor of "Cell 10/Title". A path is not
// under itself.
bool Under(const std::string& path, const std::string& ancestor) { return path.rfind(ancestor + "/", 0) == 0; }

// One dump, with the screen's size and its layout unit (a 360th of the short side) in pixels.
struct Shot {
  explicit Shot(const std::filesystem::path& file) : dump(file) {
    // Copied out by value, because the parsed document is a temporary that is gone at the end of
    // this statement.
    const boost::json::array screen = boost::json::parse(testing::ReadFile(file)).at("screen").as_array();
    box = {0, 0, screen[0].to_number<double>(), screen[1].to_number<double>()};
    // The short side counts whichever way the screen is turned: 720x1280 gives a unit of 2 pixels,
    // 1440x3040 gives 4.
    unit = std::min(box.w, box.h) / 360;
  }
  // The visible elements whose path ends in `name`.
  std::vector<boost::json::object> Named(const std::string& name) const {
    std::vector<boost::json::object> found;
    for (const boost::json::object& e : dump.all()) {
      const std::string path = PathOf(e);
      // The name must be the whole last part of the path, so "Label" does not find an element
      // called "OtherLabel". Hidden elements are skipped, and callers using at(0) on the result
      // therefore also require one to be visible.
      if (e.at("visible").as_bool() && (path == name || path.ends_with("/" + name))) found.push_back(e);
    }
    return found;
  }
  Dump dump;
  Box box;
  double unit = 1;
};

// Every widget a tap reaches lies inside the screen (one inside a masked, scrolling view: that
// view does), and no two such widgets overlap unless one lies wholly inside the other and on top
// of it (a button over the player's picture).
void ExpectFit(const Shot& shot) {
  // Gathered before anything is judged, since both the screen check and the exemption for scrolled
  // widgets need the full list.
  std::vector<std::string> masks;
  for (const boost::json::object& e : shot.dump.all()) {
    const boost::json::array& components = e.at("components").as_array();
    if (e.at("visible").as_bool() && std::find(components.begin(), components.end(), boost::json::value("RectMask")) != components.end()) {
      masks.push_back(PathOf(e));
    }
  }
  std::vector<boost::json::object> controls;
  for (const boost::json::object& e : shot.dump.all()) {
    // An element without the key counts as out of reach.
    if (e.contains("reachable") && e.at("reachable").as_bool()) controls.push_back(e);
  }
  // With no controls the loops below would pass without checking anything, as on a blank screen.
  EXPECT_FALSE(controls.empty());
  for (const boost::json::object& e : shot.dump.all()) {
    if (std::find(masks.begin(), masks.end(), PathOf(e)) != masks.end()) {
      EXPECT_TRUE(Inside(BoxOf(e), shot.box)) << PathOf(e) << " (a scrolling view) reaches off the screen";
    }
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const std::string path = PathOf(controls[i]);
    // A widget in a scrolling view may be scrolled past the screen's edge, so its own box is not
    // held to the screen; the view's box was checked above.
    const bool masked = std::any_of(masks.begin(), masks.end(), [&](const std::string& m) { return Under(path, m); });
    EXPECT_TRUE(masked || Inside(BoxOf(controls[i]), shot.box)) << path << " reaches off the screen";
    const Box a = BoxOf(controls[i], "shown");
    // Starting after i takes each pair once and keeps the dump's order, on which the check of who
    // lies on top relies.
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const std::string other = PathOf(controls[j]);
      // A widget and its own descendant overlap by design.
      if (Under(other, path) || Under(path, other)) continue;
      const Box b = BoxOf(controls[j], "shown");
      // The width both boxes share, negative when they stand apart: spans 0 to 100 and 90 to 150
      // share 100 - 90 = 10.
      const double w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
      const double h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
      // Sharing a pixel or less in either direction counts as touching, which rounding can cause
      // between neighbours.
      if (w <= 1 || h <= 1) continue;
      // `other` is drawn later: it may lie over `path` only wholly inside it.
      EXPECT_TRUE(Inside(b, a)) << path << " and " << other << " overlap by " << w << " x " << h;
    }
  }
}

struct Size {
  int width;
  int height;
};

// The app on a catalogue of the six white-listed categories (seven drawer rows with the live entry) at one of
// the four screen sizes, every video the host's 20-second MP4 but the first rubric's first, whose address is
// missing (the player's error), and the live table's six groups of 5, 5, 9, 3, 8 and 5 channels,
// each the host's live playlist.
class ScreenFitTest : public testing::AppScreensTest, public ::testing::WithParamInterface<Size> {
 protected:
  ScreenFitTest() {
    StartContentHost(testing::MakeCatalogue({{"59215", "Destacados", 8},
                                             {"59281", "Noticias", 8},
                                             {"59251", "Deportes", 6},
                                             {"59227", "Música", 6},
                                             {"59219", "Series", 6},
                                             {"59269", "Humor", 4}},
                                            [](const std::string& id) {
                                              // All three entries hold the same address, so video
                                              // 1000 fails and the others play whichever entry is
                                              // used.
                                              return std::vector<std::string>(3, id == "1000" ? "/media/missing.mp4" : "/media/video.mp4");
                                            },
                                            [](const std::string& id) { return "/covers/grey/800x452/" + id + ".jpg"; }),
                     testing::MediaHostSettings());
    const std::string channels = WriteChannelTable([](int g, int c) {
      return "/media/live.m3u8?service_id=1&credits=1&source=" + std::to_string(g) + "-" + std::to_string(c);
    });
    WriteSettings({{"channels_file", channels}});
  }

  std::string ScreenArg() const { return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height); }
  int Run(const std::string& script) { return AppScreensTest::Run(script, 8000, {"--screen", ScreenArg()}); }
  // A drag up the drawer's list, in the pixels of the portrait screen drawn.
  std::string DrawerDrag() const {
    const int w = std::min(GetParam().width, GetParam().height), h = std::max(GetParam().width, GetParam().height);
    const std::string x = std::to_string(w / 4);
    // Multiplying before dividing keeps the percentages exact enough in whole numbers: 720x1280
    // gives x 180 and a drag from y 832 up to 448. The wait after it lets the list come to rest,
    // which the whole-row check depends on.
    return "drag " + x + " " + std::to_string(h * 65 / 100) + " " + x + " " + std::to_string(h * 35 / 100) + " 20\nwait 60\n";
  }
};

TEST_P(ScreenFitTest, TheBrowsingScreensFitAndShowThatTheyScroll) {
  // The second tap on ViewSwitch returns to the list before the drawer opens. The drawer stays
  // open through the drag, so that "TV" can be tapped in it.
  const std::string script = "wait-until-refreshed\nwait 60\ndump " + DumpPath("list.json") +
                             "\ntap-name ViewSwitch\nwait 60\ndump " + DumpPath("carousel.json") +
                             "\ntap-name ViewSwitch\nwait 40\ntap-name DrawerButton\nwait 40\ndump " + DumpPath("drawer.json") + "\n" +
                             DrawerDrag() + "dump " + DumpPath("drawer-end.json") + "\ntap-text \"TV\"\nwait 60\ndump " +
                             DumpPath("live.json") + "\ntap-name \"Group 2\"\nwait 60\ndump " + DumpPath("live-carousel.json") + "\n";
  ASSERT_EQ(Run(script), 0);
  for (const char* name : {"list.json", "drawer.json", "drawer-end.json", "live.json", "live-carousel.json", "carousel.json"}) {
    SCOPED_TRACE(name);
    ExpectFit(Shot(dir / name));
  }

  // The bar's edge cuts a button, showing a good part of it.
  const Shot list(dir / "list.json");
  const Box bar = BoxOf(list.Named("RubricBar").at(0));
  int cut = 0;
  for (const boost::json::object& button : list.Named("RubricButton")) {
    const Box b = BoxOf(button);
    // Only a button that straddles the bar's right edge is cut; one starting beyond it is merely
    // scrolled out.
    if (b.x < bar.right() && b.right() > bar.right()) {
      ++cut;
      // At least 20 units must show, less a pixel for rounding: 39 pixels on a 720-wide screen.
      // The upper limit below, 0.6 of the button's width, keeps the cut plain to see.
      EXPECT_GE(bar.right() - b.x, 20 * list.unit - 1);
      EXPECT_LE(bar.right() - b.x, 0.6 * b.w + 1);
    }
  }
  EXPECT_EQ(cut, 1) << "the bar ends in a cut button";
  EXPECT_TRUE(list.dump.Visible("BarFadeRight"));

  // The drawer marks the current rubric, and at rest its rows are whole, at either end.
  for (const char* name : {"drawer.json", "drawer-end.json"}) {
    SCOPED_TRACE(name);
    const Shot drawer(dir / name);
    const Box rows = BoxOf(drawer.Named("DrawerRows").at(0));
    int shown = 0;
    for (const boost::json::object& row : drawer.Named("DrawerRubric")) {
      const Box r = BoxOf(row);
      if (r.bottom() <= rows.y + 1 || r.y >= rows.bottom() - 1) continue;  // scrolled out
      EXPECT_TRUE(Inside(r, rows)) << "a row cut by the list's edge at " << r.y;
      ++shown;
    }
    // Guards the loop above, which would also pass if every row were scrolled out.
    EXPECT_GE(shown, 3);
  }
  const Shot opened(dir / "drawer.json");
  const std::vector<boost::json::object> marks = opened.Named("Mark");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NE(PathOf(marks[0]).find("DrawerRubric"), std::string::npos);
  const Box mark = BoxOf(marks[0]);
  const std::vector<boost::json::object> labels = opened.Named("Label");
  // The marked row is found by position: its label is the one lying inside the mark, with 2 pixels
  // of slack.
  const auto marked = std::find_if(labels.begin(), labels.end(), [&](const boost::json::object& l) {
    return PathOf(l).find("DrawerRubric") != std::string::npos && Inside(BoxOf(l), mark, 2);
  });
  // Must stop the test, as the next check dereferences the iterator.
  ASSERT_NE(marked, labels.end());
  EXPECT_EQ(marked->at("text").as_string(), "Destacados") << "the current rubric, the first";
  // The thumb is expected exactly when the content is more than a pixel taller than its view, so
  // the check holds on screens where all rows fit as well.
  const bool scrolls = BoxOf(opened.dump.One("DrawerListContent")).h > BoxOf(opened.Named("DrawerRows").at(0)).h + 1;
  EXPECT_EQ(opened.dump.Visible("ScrollThumb"), scrolls) << "a list that does not fit says it scrolls";
  // Scrolled to its end, the list shows the live entry's row whole.
  const Shot end(dir / "drawer-end.json");
  bool tvWhole = false;
  for (const boost::json::object& row : end.Named("DrawerRubric")) {
    const std::string path = PathOf(row);
    for (const boost::json::object& l : end.Named("Label")) {
      if (Under(PathOf(l), path) && l.at("text").as_string() == "TV") {
        tvWhole = Inside(BoxOf(row), BoxOf(end.Named("DrawerRows").at(0)));
      }
    }
  }
  EXPECT_TRUE(tvWhole);
}

TEST_P(ScreenFitTest, ThePlayerAndAccountScreensFitWithTouchSizedControls) {
  // Cell 0 is the video with the missing address, so the script waits for RetryButton there and
  // for PlayButton on Cell 1. The drawer is dragged before "TV" is tapped because that row may
  // start below the edge. The login page is reached from the landing page, hence no "back" between
  // the two.
  const std::string script =
      "wait-until-refreshed\nwait 60\ntap-name \"Cell 0\"\nwait-until-visible RetryButton\nwait 40\ndump " + DumpPath("error.json") +
      "\nback\nwait 40\ntap-name \"Cell 1\"\nwait-until-visible PlayButton\nwait 40\ndump " + DumpPath("player.json") +
      "\nback\nwait 40\ntap-name DrawerButton\nwait 40\n" + DrawerDrag() + "tap-text \"TV\"\nwait 60\ntap-name \"Group 2\"\nwait 60" +
      "\ntap-name \"Card 0\"\nwait 30\ndump " + DumpPath("live-player.json") +
      "\nback\nwait 40\ntap-name DrawerButton\nwait 40\ntap-text \"Contacto\"\nwait 60\ndump " + DumpPath("contact.json") +
      "\nback\nwait 40\ntap-name DrawerButton\nwait 40\ntap-text \"Iniciar sesión\"\nwait 60\ndump " + DumpPath("landing.json") +
      "\ntap-name AlreadyRegistered\nwait 60\ndump " + DumpPath("login.json") + "\n";
  ASSERT_EQ(Run(script), 0);
  for (const char* name : {"error.json", "player.json", "live-player.json", "contact.json", "landing.json", "login.json"}) {
    SCOPED_TRACE(name);
    ExpectFit(Shot(dir / name));
  }

  for (const char* name : {"error.json", "player.json", "live-player.json"}) {
    SCOPED_TRACE(name);
    const Shot player(dir / name);
    for (const char* control : {"PlayButton", "PauseButton", "ReplayButton", "RetryButton", "CastButton", "FullscreenButton", "TimeBar"}) {
      // Named returns visible elements only, so a button that does not belong to the player's
      // current state is passed over.
      for (const boost::json::object& e : player.Named(control)) {
        // The smaller side counts: 48 units are 96 pixels on a 720-wide screen, less half a pixel
        // for rounding.
        EXPECT_GE(std::min(BoxOf(e).w, BoxOf(e).h), 48 * player.unit - 0.5) << control;
      }
    }
    for (const char* label : {"ElapsedTime", "Duration"}) {
      for (const boost::json::object& e : player.Named(label)) {
        EXPECT_GE(e.at("font_size").to_number<double>(), 14 * player.unit - 0.01) << label;
      }
    }
  }
  const Shot error(dir / "error.json");
  // Asserted first, since the picture is only worth comparing on a button that shows.
  ASSERT_TRUE(error.dump.Visible("RetryButton"));
  EXPECT_EQ(error.dump.One("RetryButton").at("picture").as_string(), "icon:retry");
  EXPECT_FALSE(error.dump.Visible("LiveBadge"));
  const Shot player(dir / "player.json");
  EXPECT_TRUE(player.dump.Visible("PlayButton"));
  EXPECT_FALSE(player.dump.Visible("LiveBadge"));
  const Shot live(dir / "live-player.json");
  ASSERT_TRUE(live.dump.Visible("LiveBadge"));
  EXPECT_EQ(live.dump.TextsUnder("LiveBadge", "Label"), std::vector<std::string>{"EN DIRECTO"});
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest, ::testing::Values(Size{720, 1280}, Size{1080, 1920}, Size{1440, 3040}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           // Gives names such as "720x1280", using only letters and digits because
                           // GoogleTest rejects most other characters in a parameter's name.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace vitrina
