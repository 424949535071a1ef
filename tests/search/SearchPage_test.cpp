/*
 * Runs the app from scripts against a local content host and checks the search page from dumps of
 * the screen. Each test builds a script that waits for the refresh, opens the page, types and
 * writes dumps. The dumps are read only after Run has returned, so each check sees the screen as
 * it was at that point of the script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppScreensFixture.h"
#include "platform/engine/Log.h"

namespace vitrina {
namespace {

using testing::Dump;

// Two white-listed categories; their videos share one date, so the newest first is the highest Id.
class SearchPageTest : public testing::AppScreensTest {
 protected:
  SearchPageTest() {
    StartContentHost(testing::MakeCatalogue(
        {{"59281", "Crónicas de la abuela", 3}, {"59251", "Canciones en directo", 2}},
        [](const std::string& id) { return std::vector<std::string>{"/v/" + id + "/low.mp4", "/v/" + id + "/mid.mp4", "/v/" + id + ".mp4"}; },
        [](const std::string& id) { return "/covers/grey/800x452/" + id + ".jpg"; }));
  }
};

TEST_F(SearchPageTest, TypedWordsListTheMatchingVideosAndAResultOpensThePlayerThenBackClosesThePage) {
  // The query matches just the category of three videos, so "Result 2" is the last cell expected,
  // and waiting for it means the dump holds the full list.
  const std::string script =
      "wait-until-refreshed\n"
      "tap-name SearchButton\n"
      "type \"cronicas ABU\"\n"
      "wait-until-visible \"Result 2\"\nwait 10\n"
      "dump " + DumpPath("results.json") + "\n"
      "tap-name \"Result 0\"\n"
      "wait 30\n"
      "dump " + DumpPath("player.json") + "\n"
      "back\nwait 30\n"
      "dump " + DumpPath("back.json") + "\n"
      "back\nwait 30\n"
      "dump " + DumpPath("menu.json") + "\n";
  engine::LogCapture log;
  ASSERT_EQ(Run(script), 0);

  const Dump results(dir / "results.json");
  EXPECT_TRUE(results.Visible("SearchField"));
  EXPECT_EQ(results.Text("SearchCount"), "3 vídeos");
  EXPECT_FALSE(results.Visible("SearchMessage"));
  EXPECT_EQ(results.CellTitles("SearchResults"),
            (std::vector<std::string>{"Crónicas de la abuela 3", "Crónicas de la abuela 2", "Crónicas de la abuela 1"}));

  const Dump player(dir / "player.json");
  EXPECT_TRUE(player.Visible("PlayerPage"));
  EXPECT_EQ(player.Text("VideoTitle"), "Crónicas de la abuela 3");

  // The first back closes only the player: the results are still there without typing again. The
  // second one leaves the search page for the menu.
  const Dump back(dir / "back.json");
  EXPECT_FALSE(back.Visible("VideoTitle"));
  EXPECT_TRUE(back.Visible("Result 0"));

  const Dump menu(dir / "menu.json");
  EXPECT_FALSE(menu.Visible("SearchField"));
  EXPECT_TRUE(menu.Visible("Cell 0"));
}

TEST_F(SearchPageTest, TheDrawerRowOpensThePageWhereNoMatchIsSaidAndOneCharacterShowsNothing) {
  // Typing adds to the field, so "z" and then "q" search for "zq". One letter brings up nothing
  // that could be waited for, hence the fixed wait before the first dump.
  const std::string script =
      "wait-until-refreshed\n"
      "tap-name DrawerButton\nwait 30\n"
      "tap-name Buscar\n"
      "type \"z\"\n"
      "wait 10\n"
      "dump " + DumpPath("one.json") + "\n"
      "type \"q\"\n"
      "wait-until-visible SearchMessage\n"
      "dump " + DumpPath("none.json") + "\n";
  engine::LogCapture log;
  ASSERT_EQ(Run(script), 0);

  const Dump one(dir / "one.json");
  EXPECT_TRUE(one.Visible("SearchField"));
  EXPECT_FALSE(one.Visible("SearchCount"));
  EXPECT_FALSE(one.Has("Result 0"));

  const Dump none(dir / "none.json");
  EXPECT_EQ(none.Text("SearchMessage"), "No hay vídeos con «zq»");
  EXPECT_FALSE(none.Visible("SearchCount"));
  EXPECT_FALSE(none.Visible("Result 0"));
}

}  // namespace
}  // namespace vitrina
