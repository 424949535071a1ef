#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "app/AppScreensFixture.h"
#include "support/MediaHost.h"

namespace vitrina {
namespace {

using testing::Dump;

// "Noticias" of four videos playing, in order, the host's 20-second MP4, an address that sends
// headers and nothing, the MP4 that stops coming after a few seconds, and the on-demand playlist;
// a channel table whose first group's first channel stalls and whose fourth group's first
// channel is the live playlist; streams stall after 1 s.
class PlayerEndsTest : public testing::AppScreensTest {
 protected:
  PlayerEndsTest() {
    const std::map<std::string, std::string> played = {
        {"1000", "video.mp4"}, {"1001", "stall.mp4"}, {"1002", "stall-midway.mp4"}, {"1003", "vod.m3u8"}};
    StartContentHost(testing::MakeCatalogue(
                         {{"59281", "Noticias", 4}},
                         [&](const std::string& id) { return std::vector<std::string>(3, "/media/" + played.at(id)); },
                         [](const std::string& id) { return "/grey/800x452/" + id + ".jpg"; }),
                     testing::MediaHostSettings());
    const std::string channels = WriteChannelTable(
        [](int g, int c) { return std::string(g == 0 && c == 0 ? "/media/stall-live.m3u8" : "/media/live.m3u8"); });
    WriteSettings({{"channels_file", channels}, {"stream_stall_timeout_s", "1"}});
  }

  int Run(const std::string& script) { return AppScreensTest::Run(script, 8000); }

  // The centre of the element's rectangle, and its right end, as "X Y" in script pixels.
  static std::string Point(const boost::json::object& e, double across) {
    const boost::json::array& r = e.at("rect").as_array();
    const double x = r[0].to_number<double>() + r[2].to_number<double>() * across;
    const double y = r[1].to_number<double>() + r[3].to_number<double>() / 2;
    return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
  }
};

// At the end the video stays loaded: Replay plays it again from the start, its clock moving.
TEST_F(PlayerEndsTest, ReplayAfterTheEndPlaysFromTheStart) {
  ASSERT_EQ(Run("wait-until-refreshed\nwait 10\ntap-name \"Cell 0\"\nwait-until-visible PlayButton\ndump " +
                DumpPath("ready.json") + "\n"),
            0);
  const boost::json::object bar = Dump(dir / "ready.json").One("TimeBar");
  const std::string script = "wait 10\ntap-name \"Cell 0\"\nwait-until-visible PlayButton\ntap-name PlayButton\nwait 10\n"
                             "drag " + Point(bar, 0.1) + " " + Point(bar, 1.0) + " 10\n"
                             "wait-until-visible ReplayButton\ndump " + DumpPath("ended.json") +
                             "\ntap-name ReplayButton\ndump " + DumpPath("replayed.json") +
                             "\nwait-until-visible PauseButton\nwait 90\ndump " + DumpPath("playing.json") + "\n";
  ASSERT_EQ(Run(script), 0);

  const Dump ended(dir / "ended.json");
  EXPECT_EQ(ended.Param("PlayerArea", "state"), 4);
  const Dump replayed(dir / "replayed.json");
  EXPECT_EQ(replayed.Param("PlayerArea", "state"), 2);
  EXPECT_EQ(replayed.Text("ElapsedTime"), "00:00");
  const Dump playing(dir / "playing.json");
  EXPECT_NE(playing.Text("ElapsedTime"), "00:00") << "the clock moves after Replay";
  EXPECT_NE(playing.Param("PlayerArea", "state"), 5);
}

// A stream that brings nothing while it loads (on demand or live), or stops bringing data while
// it plays, ends in the error state with Retry once the stall time-out has passed.
TEST_F(PlayerEndsTest, AStalledStreamEndsInTheErrorStateWithRetry) {
  const std::string script =
      "wait-until-refreshed\nwait 10\ntap-name \"Cell 1\"\nwait-until-visible RetryButton\ndump " + DumpPath("load.json") +
      "\nback\nwait 30\ntap-name \"Cell 2\"\nwait-until-visible PlayButton\ntap-name PlayButton\n"
      "wait-until-visible RetryButton\ndump " + DumpPath("playing.json") +
      "\nback\nwait 30\ntap-name DrawerButton\nwait 30\ntap-text \"TV\"\nwait 30\ntap-name \"Group 0\"\nwait 60\n"
      "tap-name \"Card 0\"\nwait-until-visible RetryButton\ndump " + DumpPath("live.json") + "\n";
  ASSERT_EQ(Run(script), 0);
  for (const char* file : {"load.json", "playing.json", "live.json"}) {
    SCOPED_TRACE(file);
    const Dump dump(dir / file);
    EXPECT_EQ(dump.Param("PlayerArea", "state"), 5);
    EXPECT_TRUE(dump.Visible("RetryButton"));
    EXPECT_FALSE(dump.Visible("Spinner"));
  }
  EXPECT_EQ(Dump(dir / "live.json").Text("VideoTitle"), "Canal 0-0");
}

// The time bar follows what the player can do: the on-demand playlist seeks and has its
// duration; a live channel has no time bar.
TEST_F(PlayerEndsTest, AnOnDemandPlaylistHasTheTimeBarAndALiveOneHasNone) {
  const std::string script = "wait-until-refreshed\nwait 10\ntap-name \"Cell 3\"\nwait-until-visible PlayButton\ndump " +
                             DumpPath("vod.json") + "\nback\nwait 30\ntap-name DrawerButton\nwait 30\ntap-text \"TV\"\n"
                             "wait 30\ntap-name \"Group 3\"\nwait 60\ntap-name \"Card 0\"\nwait-until-visible PlayButton\ndump " +
                             DumpPath("live.json") + "\n";
  ASSERT_EQ(Run(script), 0);
  const Dump vod(dir / "vod.json");
  EXPECT_EQ(vod.Text("VideoTitle"), "Noticias 4");
  for (const char* shown : {"TimeBar", "TimeBarBackground", "ElapsedTime", "Duration"}) EXPECT_TRUE(vod.Visible(shown)) << shown << ", state " << vod.Param("PlayerArea", "state");
  EXPECT_EQ(vod.Text("Duration"), "00:20");
  const Dump live(dir / "live.json");
  EXPECT_EQ(live.Text("VideoTitle"), "Canal 3-0");
  for (const char* hidden : {"TimeBar", "TimeBarBackground", "ElapsedTime", "Duration"}) {
    EXPECT_FALSE(live.Visible(hidden)) << hidden;
  }
}

}  // namespace
}  // namespace vitrina
