#include <gtest/gtest.h>
#include <signal.h>

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>
#include <string>
#include <thread>
#include <vector>

#include "app/AppScreensFixture.h"
#include "player/VideoPlayerController.h"
#include "positions/WatchPositions.h"
#include "support/FileContents.h"
#include "support/MediaHost.h"
#include "support/QuietProcess.h"

namespace vitrina {
namespace {

using namespace std::chrono_literals;
using testing::Dump;

// One category, "Series" (59281), of 3 videos (ids 1000 to 1002), each playing the host's
// 20-second MP4. Runs on a small screen, so that frames stay cheap on a loaded machine.
class ResumeScriptTest : public testing::AppScreensTest {
 protected:
  static constexpr int kSecond = 1001;  // "Cell 1"

  ResumeScriptTest() {
    StartContentHost(testing::MakeCatalogue(
                         {{"59281", "Series", 3}},
                         [](const std::string&) { return std::vector<std::string>(3, "/media/video.mp4"); },
                         [](const std::string& id) { return "/covers/grey/800x452/" + id + ".jpg"; }),
                     testing::MediaHostSettings());
  }

  int Run(const std::string& script) { return AppScreensTest::Run(script, 20000, {"--screen", "360x640"}); }

  std::string OpenSecond() const { return "tap-name \"Cell 1\"\nwait-until-visible PlayButton\n"; }
  // Once the page has slid in, so that the button stays under the tap.
  std::string PlaySecond() const { return OpenSecond() + "wait 30\ntap-name PlayButton\n"; }

  // The positions as the next start reads them.
  WatchPositions Stored() const { return WatchPositions(DataPath() / WatchPositions::kFileName, nullptr); }
};

// The element of `dump` whose path ends with `list` + "/Content/" + `tail`, or null.
const boost::json::object* InList(const Dump& dump, const std::string& list, const std::string& tail) {
  for (const boost::json::object& e : dump.all()) {
    if (std::string_view(e.at("path").as_string()).ends_with(list + "/Content/" + tail)) return &e;
  }
  return nullptr;
}

// The bar's fill of cell `cell` of `list` as a share of its track; -1 when the cell shows none.
double ProgressOf(const Dump& dump, const std::string& list, int cell) {
  const std::string bar = "Cell " + std::to_string(cell) + "/Progress/Track";
  const boost::json::object* track = InList(dump, list, bar);
  const boost::json::object* fill = InList(dump, list, bar + "/Fill");
  if (track == nullptr || fill == nullptr || !track->at("visible").as_bool()) return -1;
  return fill->at("rect").as_array()[2].to_number<double>() / track->at("rect").as_array()[2].to_number<double>();
}

// The titles of the first `count` cells of `list`, by their index.
std::vector<std::string> TitlesOf(const Dump& dump, const std::string& list, int count) {
  std::vector<std::string> titles;
  for (int i = 0; i < count; ++i) {
    const boost::json::object* title = InList(dump, list, "Cell " + std::to_string(i) + "/Title");
    titles.emplace_back(title != nullptr ? title->at("text").as_string() : "");
  }
  return titles;
}

TEST_F(ResumeScriptTest, AVideoLeftAtFiveSecondsOpensAgainThereWithTheBanner) {
  const std::string open = OpenSecond();
  const std::string script = "wait-until-refreshed\nwait 30\n" + PlaySecond() + "wait 330\ndump " +
                             DumpPath("played.json") + "\nback\nwait 60\n" + open + "dump " + DumpPath("resumed.json") +
                             "\nwait 30\ndump " + DumpPath("banner.json") + "\nwait 420\ndump " + DumpPath("later.json") +
                             "\nback\nwait 60\ntap-name DrawerButton\nwait 40\ntap-text \"Seguir viendo\"\nwait 60\ndump " +
                             DumpPath("list.json") + "\n";
  ASSERT_EQ(Run(script), 0);

  const Dump played(dir / "played.json");
  ASSERT_EQ(played.Param("PlayerArea", "state"), 2);
  const std::string left = played.Text("ElapsedTime");
  ASSERT_GE(left, "00:05");
  ASSERT_LT(left, "00:18") << "played too far for this check";
  const auto saved = Stored().Find(kSecond);
  ASSERT_TRUE(saved);
  EXPECT_GE(saved->position, 5000);

  // The frame after ready: the saved position on the label and the bar, and the banner.
  const Dump resumed(dir / "resumed.json");
  EXPECT_EQ(resumed.Param("PlayerArea", "state"), 1);
  EXPECT_GE(resumed.Text("ElapsedTime"), "00:04");
  EXPECT_EQ(resumed.Text("ElapsedTime"), VideoPlayerController::TimeToString(saved->position));
  EXPECT_EQ(resumed.Text("ResumeText"), "Continuando desde " + VideoPlayerController::TimeToString(saved->position));
  // Once the page has slid in.
  const Dump banner(dir / "banner.json");
  EXPECT_TRUE(banner.Visible("ResumeBanner"));
  EXPECT_TRUE(banner.Visible("StartOverButton"));
  EXPECT_EQ(banner.TextsUnder("StartOverButton", "Label"), (std::vector<std::string>{"Desde el principio"}));

  const Dump later(dir / "later.json");
  EXPECT_FALSE(later.Visible("ResumeBanner")) << "five seconds later";
  EXPECT_EQ(later.Text("ElapsedTime"), resumed.Text("ElapsedTime")) << "nothing plays before Play";

  const Dump list(dir / "list.json");
  EXPECT_TRUE(list.Visible("ContinueWatchingTitle"));
  EXPECT_EQ(TitlesOf(list, "ContinueWatchingList", 2), (std::vector<std::string>{"Series 2", ""}));
  EXPECT_FALSE(list.Visible("ContinueWatchingEmpty"));
}

TEST_F(ResumeScriptTest, TheVideosInProgressShowTheirProgressAndAreListedMostRecentFirst) {
  std::filesystem::create_directories(DataPath());
  // Most recent first: "Series 3" half watched, a video no longer in the catalogue, "Series 2"
  // watched, "Series 1" a quarter watched.
  testing::WriteFile(DataPath() / WatchPositions::kFileName,
                     R"({"videos":[{"id":1002,"position":10000,"duration":20000},{"id":5555,"position":3000,"duration":9000},)"
                     R"({"id":1001,"position":19800,"duration":20000},{"id":1000,"position":5000,"duration":20000}]})");
  const std::string script = "wait-until-refreshed\nwait 30\ndump " + DumpPath("menu.json") +
                             "\ntap-name DrawerButton\nwait 40\ntap-text \"Seguir viendo\"\nwait 60\ndump " +
                             DumpPath("list.json") + "\ntap-name \"Cell 1\"\nwait-until-visible PlayButton\ndump " +
                             DumpPath("player.json") + "\n";
  ASSERT_EQ(Run(script), 0);

  const Dump menu(dir / "menu.json");
  EXPECT_EQ(TitlesOf(menu, "VideoList", 3), (std::vector<std::string>{"Series 1", "Series 2", "Series 3"}));
  EXPECT_NEAR(ProgressOf(menu, "VideoList", 0), 0.25, 0.01);
  EXPECT_EQ(ProgressOf(menu, "VideoList", 1), -1) << "watched: no bar";
  EXPECT_NEAR(ProgressOf(menu, "VideoList", 2), 0.5, 0.01);

  const Dump list(dir / "list.json");
  EXPECT_EQ(TitlesOf(list, "ContinueWatchingList", 3), (std::vector<std::string>{"Series 3", "Series 1", ""}));
  EXPECT_NEAR(ProgressOf(list, "ContinueWatchingList", 0), 0.5, 0.01);
  EXPECT_NEAR(ProgressOf(list, "ContinueWatchingList", 1), 0.25, 0.01);
  EXPECT_EQ(Dump(dir / "player.json").Text("ElapsedTime"), "00:05") << "a listed video opens where it was left";
  EXPECT_FALSE(Stored().Find(5555)) << "the refresh's clean-up forgot the video the catalogue lacks";

  // "Series 3" leaves the catalogue: the next refresh forgets it.
  contenthost::Catalogue catalogue = host->catalogue();
  ASSERT_TRUE(catalogue.RemoveItem("59281", "1002"));
  ASSERT_TRUE(catalogue.BumpCategoryDate("59281"));
  host->SetCatalogue(std::move(catalogue));
  ASSERT_EQ(Run("wait-until-refreshed\nwait 10\n"), 0);
  EXPECT_FALSE(Stored().Find(1002));
  EXPECT_TRUE(Stored().Find(1000));
}

TEST_F(ResumeScriptTest, AVideoPlayingAsTheAppEndsIsSaved) {
  ASSERT_EQ(Run("wait-until-refreshed\nwait 30\n" + PlaySecond() + "wait 120\n"), 0);
  const auto saved = Stored().Find(kSecond);
  ASSERT_TRUE(saved) << "saved on the way out, before any ten-second save";
  EXPECT_GE(saved->position, 1000);
}

// The app's executable, playing, stopped by SIGTERM: the position is saved on its way out.
TEST_F(ResumeScriptTest, AVideoPlayingWhenASignalStopsTheAppIsSaved) {
  const std::string script = (dir / "play.txt").string();
  const std::filesystem::path marker = dir / "playing.json";
  testing::WriteFile(script, "wait-until-refreshed\nwait 30\n" + PlaySecond() + "wait 120\ndump " + marker.string() +
                                 "\nwait 100000\n");
  testing::QuietProcess app(std::string(VITRINA_BINARY_DIR) + "/app/vitrina",
                            {"--headless", "--screen", "360x640", "--data-dir", DataPath().string(), "--settings",
                             SettingsPath().string(), "--script", script});
  ASSERT_TRUE(app.started());
  for (auto end = std::chrono::steady_clock::now() + 120s; !std::filesystem::exists(marker) && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(std::filesystem::exists(marker));
  EXPECT_EQ(app.Stop(SIGTERM), 143);
  ASSERT_EQ(Dump(marker).Param("PlayerArea", "state"), 2);
  const auto saved = Stored().Find(kSecond);
  ASSERT_TRUE(saved);
  EXPECT_GE(saved->position, 1000);
}

// The app's executable plays the video until it is killed (SIGKILL) three seconds after its first
// save while playing: the next start resumes it at that save.
TEST_F(ResumeScriptTest, AKillDuringPlaybackLosesAtMostTheLastTenSeconds) {
  const std::string script = (dir / "play.txt").string();
  testing::WriteFile(script, "wait-until-refreshed\nwait 30\n" + PlaySecond() + "wait 100000\n");
  const std::string program = std::string(VITRINA_BINARY_DIR) + "/app/vitrina";
  const std::string data = DataPath().string();
  const std::string settings = SettingsPath().string();
  testing::QuietProcess app(std::string(VITRINA_BINARY_DIR) + "/app/vitrina",
                            {"--headless", "--screen", "360x640", "--data-dir", DataPath().string(), "--settings",
                             SettingsPath().string(), "--script", script});
  ASSERT_TRUE(app.started());
  std::optional<WatchPositions::Entry> saved;
  for (auto end = std::chrono::steady_clock::now() + 120s; !saved && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(50ms);
    saved = Stored().Find(kSecond);
  }
  std::this_thread::sleep_for(3s);
  ASSERT_TRUE(app.Kill()) << "still playing when killed";
  ASSERT_TRUE(saved) << "no save while playing";
  EXPECT_EQ(Stored().Find(kSecond), saved) << "the file is whole, and nothing was saved in the last three seconds";

  ASSERT_EQ(Run("wait-until-refreshed\nwait 30\n" + OpenSecond() + "dump " + DumpPath("resumed.json") + "\n"), 0);
  EXPECT_EQ(Dump(dir / "resumed.json").Text("ElapsedTime"), VideoPlayerController::TimeToString(saved->position));
}

}  // namespace
}  // namespace vitrina
