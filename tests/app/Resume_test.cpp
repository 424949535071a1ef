#include <gtest/gtest.h>

#include <chrono>
#include <optional>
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
  // A tap on the play button once the page has slid in: a button pressed while it slides may be
  // released off it. Frames come at most 60 a second, so 30 of them outlast the slide.
  static std::string Play() { return "wait 30\ntap-name PlayButton\n"; }

  // The positions as the next start reads them.
  WatchPositions Stored() const { return WatchPositions(DataPath() / WatchPositions::kFileName, nullptr); }
};

TEST_F(ResumeScriptTest, AVideoLeftAtFiveSecondsOpensAgainThereWithTheBanner) {
  const std::string open = OpenSecond();
  const std::string script = "wait-until-refreshed\nwait 30\n" + open + Play() + "wait 330\ndump " +
                             DumpPath("played.json") + "\nback\nwait 60\n" + open + "dump " + DumpPath("resumed.json") +
                             "\nwait 30\ndump " + DumpPath("banner.json") + "\nwait 420\ndump " + DumpPath("later.json") + "\n";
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
}

TEST_F(ResumeScriptTest, AVideoPlayingAsTheAppEndsIsSaved) {
  ASSERT_EQ(Run("wait-until-refreshed\nwait 30\n" + OpenSecond() + Play() + "wait 120\n"), 0);
  const auto saved = Stored().Find(kSecond);
  ASSERT_TRUE(saved) << "saved on the way out, before any ten-second save";
  EXPECT_GE(saved->position, 1000);
}

// The app's executable plays the video until it is killed (SIGKILL) three seconds after its first
// save while playing: the next start resumes it at that save.
TEST_F(ResumeScriptTest, AKillDuringPlaybackLosesAtMostTheLastTenSeconds) {
  const std::string script = (dir / "play.txt").string();
  testing::WriteFile(script, "wait-until-refreshed\nwait 30\n" + OpenSecond() + Play() + "wait 100000\n");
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
