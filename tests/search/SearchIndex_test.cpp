/*
 * Checks which titles a typed text finds, in what order and up to what limit, and how the index
 * follows a catalogue that changes, is being written, or whose index file is damaged.
 * SearchQueriesTest saves seven videos and runs a first upkeep before each test. A change to the
 * catalogue reaches Find only through a later successful Upkeep, so tests save or delete, run an
 * upkeep, then query.
 */
#include "search/SearchIndex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "search/SearchIndexFile.h"
#include "search/SearchIndexFixture.h"

namespace vitrina {
namespace {

using namespace date;
using Ids = std::vector<std::int32_t>;

store::DateTime Day(int month, int day) { return store::DateTime{sys_days{year{2024} / month / day}}; }

Video V(std::int32_t id, const std::string& title, store::DateTime date) {
  return Video(id, title, date, "https://media.example/" + std::to_string(id) + ".m3u8",
               "https://img.example/" + std::to_string(id) + ".jpg");
}

// A small catalogue whose titles carry accents, case, punctuation, query syntax and emoji.
const std::vector<Video>& Fixture() {
  // Videos 1 and 6 share a date, so their order in an answer shows how ties are settled: the
  // higher Id comes first.
  static const std::vector<Video> videos = {
      V(1, "Crónicas de la abuela", Day(1, 5)),
      V(2, "Canciones en directo", Day(2, 1)),
      V(3, "CRÓNICAS del norte", Day(3, 1)),
      V(4, "Cocina: la abuela \"Pepa\" (NEAR) title:sal", Day(1, 2)),
      V(5, "Ñandú y pingüino 🎬", Day(1, 3)),
      V(6, "Abuelo y nieta", Day(1, 5)),
      V(7, "Directo: Cronistas", Day(2, 10)),
  };
  return videos;
}

class SearchQueriesTest : public testing::SearchIndexTest {
 protected:
  void SetUp() override {
    Save(Fixture());
    ASSERT_TRUE(Upkeep());
  }
};

TEST_F(SearchQueriesTest, EveryTypedWordStartsAWordOfTheTitleNewestFirst) {
  struct Case {
    std::string typed;
    Ids expected;
  };
  // Repeating a word adds no condition, so this text must find the same videos as a single
  // "abuela".
  const std::string longText = [] {
    std::string text;
    for (int i = 0; i < 500; ++i) text += "abuela ";
    return text;
  }();
  // Answers go by date: "cron" gives 3 (1 March), 7 (10 February), then 1 (5 January). Operators
  // are plain words that must start a title word too, so "abuela OR canciones" finds nothing, and
  // the minus in "-abuela" excludes nothing. An emoji alone leaves no word to look for, while
  // beside a word it is ignored.
  const std::vector<Case> cases = {
      // accents and case
      {"cronicas abu", {1}},
      {"CANCIONES", {2}},
      {"crónicas", {3, 1}},
      {"ÑANDU", {5}},
      {"pinguino", {5}},
      // prefixes, several words in any order, with spaces around; equal dates order by Id
      {"cron", {3, 7, 1}},
      {"abu", {6, 1, 4}},
      {"la abuela", {1, 4}},
      {"abuela la", {1, 4}},
      {"  crónicas   de  ", {3, 1}},
      {"di", {7, 2}},
      {"norte cronicas abuela", {}},
      // FTS5 syntax typed is text
      {"\"Pepa\"", {4}},
      {"NEAR(abuela", {4}},
      {"title:sal", {4}},
      {"-abuela", {1, 4}},
      {"abu*", {6, 1, 4}},
      {"abuela OR canciones", {}},
      {"(cocina)", {4}},
      {"abuela AND NOT", {}},
      {"{Title}: cocina", {4}},
      {"^cocina", {4}},
      // empty, emoji, very long
      {"", {}},
      {"🎬", {}},
      {"🎬 ñandú", {5}},
      {longText, {1, 4}},
      {std::string(10000, 'x'), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Find(c.typed), c.expected) << "typed: " << c.typed.substr(0, 40);
  }
}

TEST_F(SearchQueriesTest, AQueryAnswersAtMostTheLimitNewestFirstAndTellsThereWereMore) {
  std::vector<Video> series;
  for (int i = 0; i < 250; ++i) series.push_back(V(100 + i, "Serie " + std::to_string(i), Day(4, 1) + std::chrono::hours(i)));
  Save(series);
  ASSERT_TRUE(Upkeep());
  bool more = false;
  const Ids found = Find("serie", &more);
  ASSERT_EQ(found.size(), SearchIndex::kMaxResults);
  EXPECT_TRUE(more);
  // Ids 100 to 349 are an hour apart, so 349 is the newest, and 200 results end at 150.
  EXPECT_EQ(found.front(), 349);
  EXPECT_EQ(found.back(), 150);

  // Removing the 50 oldest leaves exactly 200 matches. This is the boundary case: the answer is as
  // long as before, but nothing lies beyond it, so `more` must turn false.
  for (int i = 0; i < 50; ++i) store->database().Execute("DELETE FROM \"Video\" WHERE \"Id\" = ?", 100 + i);
  ASSERT_TRUE(Upkeep());
  EXPECT_EQ(Find("serie", &more).size(), SearchIndex::kMaxResults);
  EXPECT_FALSE(more);
}

TEST_F(SearchQueriesTest, AnUpkeepFollowsAddedChangedAndRemovedVideosAndStopsAtOnceWhenNothingChanged) {
  Video renamed = V(2, "Canciones de cuna", Day(2, 1));
  Save({renamed, V(8, "Abuela nueva", Day(5, 1))});
  store->database().Execute("DELETE FROM \"Video\" WHERE \"Id\" = 6");
  ASSERT_TRUE(Upkeep());
  // Video 6 is gone and 8 is the newest. Video 2 no longer answers to "directo" below, which shows
  // that a rename also drops the old words.
  EXPECT_EQ(Find("abu"), (Ids{8, 1, 4}));
  EXPECT_EQ(Find("cuna"), (Ids{2}));
  EXPECT_EQ(Find("directo"), (Ids{7}));

  // A later date moves a video to the front.
  Save({V(4, "Cocina: la abuela \"Pepa\" (NEAR) title:sal", Day(6, 1))});
  ASSERT_TRUE(Upkeep());
  EXPECT_EQ(Find("abu"), (Ids{4, 8, 1}));

  // Nothing committed since: the marker says so and nothing is read.
  const auto before = std::filesystem::last_write_time(index->IndexFile());
  // An upkeep with nothing to do still ends and reports the index up to date; the file's unchanged
  // modification time is what shows that it was not rewritten.
  ASSERT_TRUE(Upkeep());
  EXPECT_EQ(std::filesystem::last_write_time(index->IndexFile()), before);
}

TEST_F(SearchQueriesTest, TheCatalogueFileKeepsOnlyItsOwnTablesAndTheIndexLivesBesideIt) {
  // sqlite_master lists indexes as well as tables. The sqlite_autoindex entry is one SQLite
  // creates itself to enforce a primary key or unique constraint.
  const std::vector<std::string> names = store->database().QueryColumn<std::string>(
      "SELECT name FROM sqlite_master ORDER BY name");
  EXPECT_EQ(names, (std::vector<std::string>{"Rubric", "Video", "VideoRubricPair", "VideoRubricPair_RubricId_Order",
                                             "sqlite_autoindex_VideoRubricPair_1"}));
  EXPECT_EQ(index->IndexFile(), dir / SearchIndexFile::kFileName);
  EXPECT_FALSE(store->IsInTransaction());
}

TEST_F(SearchQueriesTest, AMissingOrDamagedIndexIsMadeAnewAndFilled) {
  for (const char* damage : {"remove", "junk", "marker"}) {
    SCOPED_TRACE(damage);
    const std::filesystem::path file = index->IndexFile();
    if (std::string(damage) == "remove") {
      SearchIndexFile::Remove(file);
    } else if (std::string(damage) == "junk") {
      SearchIndexFile::Remove(file);
      // The temporary stream closes at the end of the statement, so the junk is written out before
      // the upkeep starts.
      std::ofstream(file) << std::string(8192, 'j');
    } else {
      // Out of step: a stored marker of another catalogue state, with rows missing.
      store::Database other(file);
      SearchIndexFile::SetMeta(other, "catalogue", "0:0");
      // Inserting into the column named after the table is how FTS5 takes commands: 'delete-all'
      // empties the full-text index and adds no row.
      other.Execute("INSERT INTO \"SearchTitle\"(\"SearchTitle\") VALUES ('delete-all')");
      other.Execute("DELETE FROM \"SearchEntry\"");
    }
    ASSERT_TRUE(Upkeep());
    EXPECT_EQ(Find("cronicas abu"), (Ids{1}));
    EXPECT_EQ(Find("abu"), (Ids{6, 1, 4}));
  }
}

TEST_F(SearchQueriesTest, ANewerQuerySupersedesTheOneBeforeItWhoseAnswerNeverArrives) {
  std::vector<std::string> answered;
  // Both queries are made with no frame between them, so the second is asked before the first can
  // be answered through the frame loop.
  index->Find("cronicas", [&answered](const SearchResult&) { answered.push_back("cronicas"); });
  index->Find("canciones", [&answered](const SearchResult& result) {
    answered.push_back("canciones " + std::to_string(result.videos.size()));
  });
  StepUntil([&answered] { return !answered.empty(); });
  // Another query round trip: a late answer of the first would have arrived by now.
  EXPECT_EQ(Find("abu"), (Ids{6, 1, 4}));
  EXPECT_EQ(answered, (std::vector<std::string>{"canciones 1"}));
}

TEST_F(SearchQueriesTest, AnUpkeepWaitsWhileTheCatalogueIsBeingWritten) {
  Save({V(9, "Abuela tardía", Day(7, 1))});
  bool writing = true;
  // The hook reads `writing` by reference, so changing the variable later is enough to let the
  // next upkeep through.
  index->catalogueWriting = [&writing] { return writing; };
  // An upkeep refused this way still ends, reporting false, and the index keeps answering from its
  // earlier contents, without video 9.
  EXPECT_FALSE(Upkeep());
  EXPECT_EQ(Find("abu"), (Ids{6, 1, 4}));
  writing = false;
  ASSERT_TRUE(Upkeep());
  EXPECT_EQ(Find("abu"), (Ids{9, 6, 1, 4}));
}

}  // namespace
}  // namespace vitrina
