/*
 * Drives the app with scripts of taps and waits against a content host, then checks the player
 * page from the JSON dumps those scripts write. The fixture's constructor puts the catalogue, the
 * channel table and the settings in place before a test calls Run. A test runs its whole script
 * first and reads the dumps afterwards, so a dump's file name has to match between script and
 * check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppScreensFixture.h"
#include "support/FileContents.h"
#include "support/MediaHost.h"

namespace vitrina {
namespace {

using testing::Dump;

// The rubric shown beside live channels (59215, the first in the bar) of 3 videos and "Noticias"
// (59281) of 4, every video playing the host's 20-second MP4; and a channel table of six groups
// of 5, 5, 9, 3, 8 and 5 channels, each the host's live playlist.
class PlayerScreenTest : public testing::AppScreensTest {
 protected:
  PlayerScreenTest() {
    StartContentHost(testing::MakeCatalogue(
                         {{"59281", "Noticias", 4}, {"59215", "Destacados", 3}},
                         [](const std::string&) { return std::vector<std::string>(3, "/media/video.mp4"); },
                         [](const std::string& id) { return "/grey/800x452/" + id + ".jpg"; }),
                     testing::MediaHostSettings());
    // The group and channel numbers go into the query, so each channel has an address of its own:
    // channel 0 of group 3 ends in "source=3-0". The table is written before the settings because
    // they hold its path.
    const std::string channels = WriteChannelTable([](int g, int c) {
      return "/media/live.m3u8?service_id=1&credits=1&source=" + std::to_string(g) + "-" + std::to_string(c);
    });
    WriteSettings({{"channels_file", channels}});
  }

  // Hides the base's Run, so that the tests here share one second argument.
  int Run(const std::string& script) { return AppScreensTest::Run(script, 6000); }
};

TEST_F(PlayerScreenTest, ATappedCellOpensThePlayerWhichBecomesReadyAndPlays) {
  // The player becomes ready and plays as fast as the machine lets it: the script waits for each,
  // and the video's own 20 s are far longer than its first second shown.
  const std::string script = "wait-until-refreshed\nwait 30\ntap-name \"Cell 1\"\nwait 240\nwait-until-visible PlayButton\n"
                             "dump " + DumpPath("ready.json") + "\ntap-name PlayButton\n"
                             "wait-while-text \"ElapsedTime\" \"00:00\"\ndump " + DumpPath("playing.json") + "\n";
  // A failed run may leave dumps unwritten, so the test stops here instead of reading them.
  ASSERT_EQ(Run(script), 0);

  const Dump ready(dir / "ready.json");
  // Cells count from 0 and titles from 1, so "Cell 1" is "Destacados 2".
  EXPECT_EQ(ready.Text("VideoTitle"), "Destacados 2");
  // The state is 1 while the player is ready and waits for Play, and 2 once it plays.
  EXPECT_EQ(ready.Param("PlayerArea", "state"), 1);
  EXPECT_EQ(ready.Param("PlayerArea", "fullscreen"), 0);
  EXPECT_TRUE(ready.Visible("PlayButton"));
  EXPECT_FALSE(ready.Visible("Spinner"));
  EXPECT_EQ(ready.Text("Duration"), "00:20");
  EXPECT_EQ(ready.Text("ElapsedTime"), "00:00");
  for (const char* shown : {"TimeBar", "FullscreenButton", "CastButton"}) EXPECT_TRUE(ready.Visible(shown)) << shown;
  // The video being shown is left out of its own rubric's list: 1 and 3 remain of the three.
  EXPECT_EQ(ready.CellTitles("RelatedList"), (std::vector<std::string>{"Destacados 1", "Destacados 3"}));

  const Dump playing(dir / "playing.json");
  EXPECT_EQ(playing.Param("PlayerArea", "state"), 2);
  EXPECT_FALSE(playing.Visible("PlayButton"));
  EXPECT_NE(playing.Text("ElapsedTime"), "00:00");
  EXPECT_TRUE(playing.Visible("TimeBar"));
}

TEST_F(PlayerScreenTest, ALiveChannelPlaysWithNoTimeBarAndTheFixedRubricsVideosBesideIt) {
  const std::string script = "wait-until-refreshed\nwait 30\ntap-text \"TV\"\nwait 30\ndump " + DumpPath("selector.json") +
                             "\ntap-name \"Group 3\"\nwait 60\ndump " + DumpPath("group.json") +
                             "\ntap-name \"Card 0\"\nwait 240\ndump " + DumpPath("ready.json") +
                             "\ntap-name PlayButton\nwait 150\ndump " + DumpPath("playing.json") + "\n";
  ASSERT_EQ(Run(script), 0);

  const Dump selector(dir / "selector.json");
  for (int g = 0; g < 6; ++g) EXPECT_TRUE(selector.Visible("Group " + std::to_string(g))) << g;
  const Dump group(dir / "group.json");
  // Choosing a group replaces the selector with that group's cards.
  EXPECT_FALSE(group.Visible("Group 0"));
  EXPECT_EQ(group.CellTitles("Card 0"), std::vector<std::string>{"Canal 3-0"});
  EXPECT_EQ(group.CellTitles("Card 1"), std::vector<std::string>{"Canal 3-1"});

  const Dump ready(dir / "ready.json");
  EXPECT_EQ(ready.Text("VideoTitle"), "Canal 3-0");
  EXPECT_EQ(ready.Param("PlayerArea", "state"), 1);
  for (const char* hidden : {"TimeBar", "ElapsedTime", "Duration", "TimeBarBackground"}) EXPECT_FALSE(ready.Visible(hidden)) << hidden;
  EXPECT_TRUE(ready.Visible("FullscreenButton"));
  // The channel is no video of this rubric, so nothing is left out and all three titles are
  // listed.
  EXPECT_EQ(ready.CellTitles("RelatedList"), (std::vector<std::string>{"Destacados 1", "Destacados 2", "Destacados 3"}));

  const Dump playing(dir / "playing.json");
  EXPECT_EQ(playing.Param("PlayerArea", "state"), 2);
  EXPECT_FALSE(playing.Visible("TimeBar"));
}

}  // namespace
}  // namespace vitrina
