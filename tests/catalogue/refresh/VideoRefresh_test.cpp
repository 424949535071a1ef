/*
 * Runs whole refreshes against a local content host and checks what reaches the store: which items
 * become videos, the cover and date chosen for them, their links and order, how the writes are
 * spread over frames, and how a failure is undone. A test edits the host's catalogue, launches
 * through the RefreshTest fixture, and compares the recorded outcomes, the tables and the log.
 * Tests that must set up the writer or a fault before the refresh begins call NewRuntime and
 * LoadScreen themselves instead of Launch. A stored category's content is fetched again only if
 * its date on the host has moved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "RefreshFixture.h"
#include "catalogue/refresh/Refresher.h"
#include "platform/net/JsonMapping.h"
#include "host-common/Fault.h"

namespace vitrina {
namespace {

using hostcommon::Fault;
using testing::RefreshTest;

store::DateTime At(const char* text) { return store::ParseDateTime(text).value(); }

// The starting catalogue has three categories: 59281 with 1001, 1002 and 1003, 59251 with 2001 and
// 1002, and 59227 with one video. As 1002 is in two of them, that makes six links but five videos,
// and the totals below build on these numbers.
class VideoRefreshTest : public RefreshTest {
 protected:
  VideoRefreshTest() { host.SetCatalogue(SmallCatalogue()); }

  // Changes the host's catalogue and marks the category changed.
  void Change(const std::string& category, const std::function<void(contenthost::Catalogue&)>& edit) {
    // Without the newer date the refresh would take the stored category as current and never ask
    // for the edited list.
    host.EditCatalogue([&](contenthost::Catalogue& c) {
      edit(c);
      c.BumpCategoryDate(category);
    });
  }

  // Counts and log are cleared before the launch, so what a test reads afterwards belongs to the
  // new run alone.
  void Restart() {
    host.ResetCounts();
    log.Clear();
    Launch();
  }
};

// An item's Order is its index in the host's list, not among the accepted items: with 1002 skipped
// at index 1, 1003 keeps Order 2 and does not move up to 1.
TEST_F(VideoRefreshTest, ItemsWithFewerThanThreeVersionsAreSkippedAndLaterItemsKeepTheirPlace) {
  Launch();
  ASSERT_EQ(VideoIds(59281), (std::vector<std::int32_t>{1001, 1002, 1003}));
  Change("59281", [](contenthost::Catalogue& c) {
    c.AddItem("59281", Item("1001", 3), 0);
    c.AddItem("59281", Item("1002", 2), 1);
    c.AddItem("59281", Item("1003", 4), 2);
  });

  Restart();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(VideoRubricPair::GetRubricPairs(59281),
            (std::vector<VideoRubricPair>{VideoRubricPair(1001, 59281, 0), VideoRubricPair(1003, 59281, 2)}));
  EXPECT_EQ(Video::Get(1001)->VideoUrl, Asset("/vod/1001/2.m3u8"));
  // 1002 lost its link here, and stays as a video of 59251 only.
  EXPECT_EQ(VideoRubricPair::GetVideoPairs(1002), std::vector<VideoRubricPair>{VideoRubricPair(1002, 59251, 1)});
}

TEST_F(VideoRefreshTest, TheCoverIsThePreferredSizeThenTheGreyFamilyThenTheFirstPicture) {
  struct Case {
    const char* id;
    std::vector<std::string> covers;
    std::string chosen;
  };
  // In 4001 the first 800x452 picture wins although a plain and a smaller grey one come before it,
  // and the second of that size is ignored. 4002 has none of that size, so its first grey picture
  // beats the plain one listed earlier. 4003 has neither and takes its first picture.
  const std::vector<Case> cases = {
      {"4001",
       {"http://pics/a.jpg", "http://pics/grey/400x225/b.jpg", "http://pics/grey/800x452/c.jpg",
        "http://pics/grey/800x452/d.jpg"},
       "http://pics/grey/800x452/c.jpg"},
      {"4002", {"http://pics/a.jpg", "http://pics/grey/400x225/b.jpg", "http://pics/grey/200x113/c.jpg"},
       "http://pics/grey/400x225/b.jpg"},
      {"4003", {"http://pics/a.jpg", "http://pics/b.jpg"}, "http://pics/a.jpg"},
      {"4004", {"http://pics/grey/800x452/only.jpg"}, "http://pics/grey/800x452/only.jpg"},
  };
  // The items are added before the first launch, when no category is stored yet, so no date has to
  // be moved.
  host.EditCatalogue([&](contenthost::Catalogue& c) {
    for (const Case& k : cases) c.AddItem("59227", Item(k.id, 3, k.covers));
  });
  Launch();
  ASSERT_EQ(outcomes, std::vector<bool>{true});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    EXPECT_EQ(Video::Get(std::stoi(k.id))->ImageUrl, k.chosen);
  }
}

TEST_F(VideoRefreshTest, TheVideoDateIsTheLaterOfTheContentAndCampaignDates) {
  struct Case {
    const char* id;
    const char* content;
    const char* campaign;
    store::DateTime expected;
  };
  // A date that cannot be read drops out and the other one stands; with neither readable, as in
  // 5005, the result is the minimum date. In 5006 and 5007 only the time part is malformed, yet
  // the whole date is dropped: had its day been kept, 3 May would have won over 1 May.
  const std::vector<Case> cases = {
      {"5001", "2024-05-02 10:00:00", "2024-05-01 10:00:00", At("2024-05-02 10:00:00")},
      {"5002", "2024-05-01 10:00:00", "2024-05-02 10:00:00", At("2024-05-02 10:00:00")},
      {"5003", "ayer", "2024-05-01 10:00:00", At("2024-05-01 10:00:00")},
      {"5004", "2024-05-01T10:00:00Z", "", At("2024-05-01 10:00:00")},
      {"5005", "", "nunca", store::MinDateTime()},
      {"5006", "2024-05-03 10D00:00", "2024-05-01 10:00:00", At("2024-05-01 10:00:00")},
      {"5007", "2024-05-01 10:00:00", "2024-05-03 10:00:nan", At("2024-05-01 10:00:00")},
  };
  host.EditCatalogue([&](contenthost::Catalogue& c) {
    for (const Case& k : cases) c.AddItem("59227", Item(k.id, 3, std::nullopt, k.content, k.campaign));
  });
  Launch();
  ASSERT_EQ(outcomes, std::vector<bool>{true});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    EXPECT_EQ(Video::Get(std::stoi(k.id))->UpdateDate, k.expected);
  }
}

// Leaving 59281 removes one of the two links of 1002. The video row stays because the clean-up
// takes only videos with no link left.
TEST_F(VideoRefreshTest, AVideoInTwoCategoriesHasOneRowAndKeepsItWhenItLeavesOne) {
  Launch();
  EXPECT_EQ(Video::GetAll().size(), 5u);
  EXPECT_EQ(VideoRubricPair::GetVideoPairs(1002).size(), 2u);

  Change("59281", [](contenthost::Catalogue& c) { c.RemoveItem("59281", "1002"); });
  Restart();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(VideoRubricPair::GetVideoPairs(1002), std::vector<VideoRubricPair>{VideoRubricPair(1002, 59251, 1)});
  EXPECT_TRUE(Video::Get(1002).has_value());
}

TEST_F(VideoRefreshTest, AnEmptyListEmptiesTheCategoryAndStoresIt) {
  Launch();
  Change("59251", [](contenthost::Catalogue& c) {
    c.RemoveItem("59251", "2001");
    c.RemoveItem("59251", "1002");
  });
  Restart();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_TRUE(VideoRubricPair::GetRubricPairs(59251).empty());
  // The category's new date is stored even though the list is empty. Otherwise each later refresh
  // would see the category as changed and fetch the empty list again.
  EXPECT_GT(Rubric::Get(59251)->UpdateDate, At("2024-03-02 12:00:00"));
  // 2001 was linked only to this category and goes with its last link, while 1002 is still held by
  // 59281.
  EXPECT_FALSE(Video::Get(2001).has_value());
  EXPECT_TRUE(Video::Get(1002).has_value());
}

TEST_F(VideoRefreshTest, OneCategoryIsWrittenInTheOrderStaleLinksVideosLinksCategory) {
  Launch();
  // Temporary triggers on the store's own connection record every write that follows.
  store::Database& database = Store().database();
  // TEMP objects live no longer than their connection, so the second refresh is started in the
  // same runtime and not through Restart().
  database.Execute("CREATE TEMP TABLE writes (what TEXT)");
  database.Execute(
      "CREATE TEMP TRIGGER w1 AFTER INSERT ON \"Video\" BEGIN INSERT INTO writes VALUES ('video ' || NEW.Id); END");
  database.Execute(
      "CREATE TEMP TRIGGER w2 AFTER INSERT ON \"VideoRubricPair\" BEGIN INSERT INTO writes VALUES ('link ' || "
      "NEW.VideoId || ' ' || NEW.RubricId || ' ' || NEW.\"Order\"); END");
  // In SQLite, rows removed by a replacing insert fire no delete trigger unless recursive triggers
  // are on. So the link of 1001, which moves from Order 0 to 1, is recorded only as a link and not
  // as an unlink too.
  database.Execute(
      "CREATE TEMP TRIGGER w3 AFTER DELETE ON \"VideoRubricPair\" BEGIN INSERT INTO writes VALUES ('unlink ' || "
      "OLD.VideoId || ' ' || OLD.RubricId); END");
  database.Execute(
      "CREATE TEMP TRIGGER w4 AFTER INSERT ON \"Rubric\" BEGIN INSERT INTO writes VALUES ('rubric ' || NEW.Id); END");
  Change("59281", [](contenthost::Catalogue& c) {
    c.RemoveItem("59281", "1002");
    c.RemoveItem("59281", "1003");
    c.AddItem("59281", Item("1004"), 0);
  });

  bbdd->Refresh();
  WaitForRefresh();
  ASSERT_EQ(outcomes, (std::vector<bool>{true, true}));
  std::vector<std::string> writes;
  // Rubric serves only as a row type with a text column: the alias puts each recorded text into
  // Label. The rowid order is the order of the writes.
  for (const Rubric& row : database.Query<Rubric>("SELECT what AS \"Label\" FROM writes ORDER BY rowid")) {
    writes.push_back(row.Label);
  }
  // The category comes last because its stored date marks the content as current; written earlier,
  // it could vouch for links that are not there yet.
  EXPECT_EQ(writes, (std::vector<std::string>{"unlink 1002 59281", "unlink 1003 59281", "video 1004", "video 1001",
                                              "link 1004 59281 0", "link 1001 59281 1", "rubric 59281"}));
  // 1003 had no other category, so the clean-up removed it. That does not show in the recorded
  // writes, as no trigger watches deletions from Video.
  EXPECT_FALSE(Video::Get(1003).has_value());
}

// Big categories are written over several frames: after every frame at most one category is
// partly written, a category record appears only with all its links, and the refresh ends only
// once every category is stored.
TEST_F(VideoRefreshTest, BigCategoriesAreWrittenInSlicesOneCategoryAfterTheOtherAndTheCommitLast) {
  constexpr int kItems = 600;
  host.EditCatalogue([](contenthost::Catalogue& c) {
    for (const char* category : {"59281", "59251"}) {
      // The fourth character tells the two categories apart, '8' in 59281 and '5' in 59251, so
      // their new videos get separate id ranges and none is shared.
      for (int i = 0; i < kItems; ++i) c.AddItem(category, Item(std::to_string(category[3] == '8' ? 100000 + i : 200000 + i)));
    }
  });
  const std::map<std::int32_t, int> expected = {{59281, kItems + 3}, {59251, kItems + 2}, {59227, 1}};
  NewRuntime();
  // The clock has to be in place before LoadScreen starts the refresh, so that the slices are not
  // measured by the real time of the machine running the test.
  Refresher::Of(*runtime).writer().SetClock(DrivenClock(std::chrono::microseconds(100)));
  LoadScreen();
  int frames_with_partial_writes = 0;
  int frames = 0;
  bool all_written = false;
  while (API::fetching && frames < 100000) {
    runtime->mainThread().WaitForPost(std::chrono::milliseconds(20));
    runtime->Step();
    ++frames;
    // Leaves before the counts are taken, so all_written keeps its value from the frame before the
    // end. That is how the test shows that every category was stored before the refresh reported
    // its end.
    if (!API::fetching) break;
    int partial = 0;
    int stored = 0;
    for (const auto& [category, links] : expected) {
      const auto count = static_cast<int>(VideoRubricPair::GetRubricPairs(category).size());
      const bool saved = Rubric::Get(category).has_value();
      // Read as an implication: once the category record exists, all its links must exist.
      EXPECT_TRUE(!saved || count == links) << category << " saved with " << count << " links";
      // Links without a category record mean a category that is still being written.
      partial += count > 0 && !saved ? 1 : 0;
      stored += saved ? 1 : 0;
    }
    EXPECT_LE(partial, 1);
    frames_with_partial_writes += partial;
    all_written = stored == 3;
  }
  EXPECT_TRUE(all_written);
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_GT(frames_with_partial_writes, 1) << "the big categories were not spread over frames";
  EXPECT_EQ(Video::GetAll().size(), static_cast<std::size_t>(2 * kItems + 5));

  // The clean-up goes over the tables in stretches too: a big category's videos all go.
  host.EditCatalogue([](contenthost::Catalogue& c) { c.RemoveCategory("59281"); });
  Launch();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  // Left are the 602 videos of 59251 and the one of 59227, 603 in all. 1002 is among them, since
  // 59251 still lists it, and each has exactly one link now.
  EXPECT_EQ(Video::GetAll().size(), static_cast<std::size_t>(kItems + 3));
  EXPECT_EQ(VideoRubricPair::GetAll().size(), static_cast<std::size_t>(kItems + 3));
  EXPECT_EQ(VideoIds(59251).size(), static_cast<std::size_t>(kItems + 2));
}

// The writer's budget is asked once a frame for the frame's share: a frame given no time writes
// nothing, and the writes go on once the frames are given time again.
TEST_F(VideoRefreshTest, EachFrameWritesOnlyWithinTheShareTheBudgetGivesIt) {
  host.EditCatalogue([](contenthost::Catalogue& c) {
    for (int i = 0; i < 200; ++i) c.AddItem("59281", Item(std::to_string(100000 + i)));
  });
  NewRuntime();
  CatalogueWriter& writer = Refresher::Of(*runtime).writer();
  writer.SetClock(DrivenClock(std::chrono::microseconds(100)));
  std::chrono::microseconds share{0};
  int asked = 0;
  // The share is captured by reference, so changing the variable later changes what the running
  // writer is given.
  writer.SetBudget([&] {
    ++asked;
    return share;
  });
  LoadScreen();
  // The last slice's frame stays negative until the writer first tries to write. The limit on
  // frames keeps a refresh that never gets there from looping forever.
  for (int frames = 0; writer.lastSliceFrame() < 0 && frames < 100000; ++frames) {
    runtime->mainThread().WaitForPost(std::chrono::milliseconds(20));
    runtime->Step();
  }
  ASSERT_GE(writer.lastSliceFrame(), 0) << "no content list reached the writer";
  // The loop above has already caused some calls, so only the difference over the next 20 frames
  // is compared.
  const int askedBefore = asked;
  for (int i = 0; i < 20; ++i) {
    runtime->mainThread().WaitForPost(std::chrono::milliseconds(20));
    runtime->Step();
    EXPECT_EQ(writer.lastSliceFrame(), runtime->time().frameCount()) << "the writes were not tried every frame";
  }
  EXPECT_EQ(asked - askedBefore, 20);
  EXPECT_TRUE(VideoRubricPair::GetAll().empty());
  EXPECT_TRUE(Rubric::GetAll().empty());
  EXPECT_TRUE(API::fetching);

  // The same refresh goes on from where it waited; the category ends with the 200 added items and
  // its 3 original ones.
  share = std::chrono::microseconds(1000);
  WaitForRefresh();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(VideoIds(59281).size(), static_cast<std::size_t>(203));
}

// The refresh's own operations on a content list and the store: the list's videos as the reader
// maps them, the stored links the list drops, and the videos new or newer than the stored copy.
TEST_F(VideoRefreshTest, TheListOperationsCompareAContentListWithTheStoredCategory) {
  Launch();
  // This copy is edited apart from the host, so the store keeps the launched state to compare
  // with. The edits give the list 1004, 1005, 1002, 1001; 1005 is skipped but keeps index 1, which
  // leaves Orders 0, 2 and 3.
  contenthost::Catalogue catalogue = SmallCatalogue();
  catalogue.RemoveItem("59281", "1003");
  catalogue.AddItem("59281", Item("1004"), 0);
  catalogue.AddItem("59281", Item("1005", 2), 1);  // too few versions: skipped
  catalogue.AddItem("59281", Item("1001", 4, std::nullopt, "2024-05-01 10:00:00"));  // newer, moved last
  const auto reply =
      net::FromJson<VideoApiResponse>(boost::json::serialize(catalogue.ContentListReply("59281", host.address())));
  Refresher& refresher = Refresher::Of(*runtime);
  const std::vector<Video> videos = refresher.GetVideos(reply, API::TRubric::Normal, *Rubric::Get(59281));
  std::vector<std::string> listed;
  for (const Video& v : videos) {
    listed.push_back(std::to_string(v.Id) + "@" + std::to_string(v.Pairs->at(0).RubricId) + ":" +
                     std::to_string(v.Pairs->at(0).Order));
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"1004@59281:0", "1002@59281:2", "1001@59281:3"}));

  std::vector<std::int32_t> dropped;
  for (const VideoRubricPair& p : refresher.GetDeletedPairsFromRubric(59281, videos)) dropped.push_back(p.VideoId);
  EXPECT_EQ(dropped, std::vector<std::int32_t>{1003});

  const auto ids = [](const std::vector<Video>& list) {
    std::vector<std::int32_t> out;
    for (const Video& v : list) out.push_back(v.Id);
    return out;
  };
  // 1004 is not stored and 1001 has a later date than its stored copy. 1002 is unchanged and left
  // out, until the force flag below makes every listed video count as updated.
  EXPECT_EQ(ids(refresher.GetUpdatedVideosFromRubric(59281, videos)), (std::vector<std::int32_t>{1004, 1001}));
  API::force = true;
  EXPECT_EQ(ids(refresher.GetUpdatedVideosFromRubric(59281, videos)), (std::vector<std::int32_t>{1004, 1002, 1001}));
}

// Every way a content list can fail ends the refresh once with false and undoes every write of
// the refresh, the deletion of a category and the other categories' content included.
TEST_F(VideoRefreshTest, AFailedContentListUndoesTheWholeRefresh) {
  Launch();
  // The state every case must return to. The cases run one after another on the same store, so a
  // write left behind by one would also show in those after it.
  const std::vector<std::string> before = Dump();
  // Gives the refresh a category to delete and two to rewrite. The faults hit only 59251, so work
  // done for the other categories has to be undone as well.
  host.EditCatalogue([](contenthost::Catalogue& c) {
    c.RemoveCategory("59227");
    c.AddItem("59281", Item("1004"), 0);
    c.AddItem("59251", Item("2002"), 0);
    c.BumpCategoryDate("59281");
    c.BumpCategoryDate("59251");
  });
  // The code and error fields are those of a good reply, so the failure can come only from the
  // list put in.
  const auto replaced = [](std::string list) {
    Fault fault;
    fault.replacementBody = R"({"data":{"data":)" + list + R"(},"code":200,"error":0})";
    return fault;
  };
  // The remaining fields of a valid item, so that the id is the only thing wrong in the cases that
  // use it.
  const std::string item = R"("ctt_label":"x","vod_version":[{"v_url":"a"},{"v_url":"b"},{"v_url":"c"}],)"
                           R"("ctt_cover_url":["http://pics/a.jpg"])";
  struct Case {
    const char* name;
    Fault fault;
    const char* logged;  // a fragment of the error line just before "ERROR"
  };
  // 2147483648 is one more than a signed 32-bit id can hold. The 80 nested brackets are balanced,
  // so only a limit on depth can refuse them. The item without a cover has three versions, so it
  // is not skipped like a short one but fails the refresh.
  const std::vector<Case> cases = {
      {"stalled reply", Fault::Parse("stall"), "no complete reply (TimedOut"},
      {"dropped connection", Fault::Parse("drop"), "no complete reply (Error"},
      {"not JSON", Fault::Parse("body:malformed"), "not valid JSON"},
      {"truncated", Fault::Parse("body:truncated"), "not valid JSON"},
      {"reply code", Fault::Parse("code:404"), "the reply's code is 404"},
      {"reply error", Fault::Parse("error:1"), "the reply's error is 1"},
      {"no list", replaced("null"), "the reply holds no data.data list"},
      {"id of the wrong type", replaced(R"([{"ctt_id":2001,)" + item + "}]"), "ctt_id"},
      {"id past 32 bits", replaced(R"([{"ctt_id":"2147483648",)" + item + "}]"), "2147483648"},
      {"id not a number", replaced(R"([{"ctt_id":"20x1",)" + item + "}]"), "20x1"},
      {"versions of the wrong type", replaced(R"([{"ctt_id":"2001","vod_version":"c"}])"), "vod_version"},
      {"deep nesting", replaced(std::string(80, '[') + std::string(80, ']')), "not valid JSON"},
      {"no cover", replaced(R"([{"ctt_id":"2001","vod_version":[{"v_url":"a"},{"v_url":"b"},{"v_url":"c"}]}])"),
       "cover"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.ClearFaults();
    host.SetFault(kContentPath, "59251", c.fault);
    NewRuntime();
    log.Clear();
    LoadScreen();
    WaitForRefresh();
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(log.Count("ERROR"), 1);
    EXPECT_TRUE(cover->activeSelf());
    const std::vector<std::string> lines = log.Texts();
    const auto error = std::find(lines.begin(), lines.end(), "ERROR");
    // Without this, stepping back from the first line to the one before it would leave the vector.
    ASSERT_NE(error, lines.begin());
    EXPECT_THAT(*(error - 1), ::testing::HasSubstr("API: the content list of category 59251 failed: "));
    EXPECT_THAT(*(error - 1), ::testing::HasSubstr(c.logged));
    EXPECT_THAT(*(error - 1), ::testing::HasSubstr("/Content/List.json?api_key=***&api_secret_key=***&p=all"));
    EXPECT_FALSE(Store().IsInTransaction());
    EXPECT_EQ(Dump(), before);
  }
}

TEST_F(VideoRefreshTest, AFailureAbortsThePendingRequestWhoseLateEndChangesNothing) {
  // The failing reply comes late enough for the other request to have reached the host.
  host.SetFault(kContentPath, "59281", Fault::Parse("error:1,delay:150,times:1"));
  host.SetFault(kContentPath, "59251", Fault::Parse("delay:300,times:1"));
  NewRuntime();
  LoadScreen();
  WaitForRefresh();
  ASSERT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_TRUE(Dump().empty());

  // A new refresh at once: the aborted request of the failed one ends during it and is ignored.
  bbdd->Refresh();
  WaitForRefresh();
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
  int aborted = 0;
  for (const std::string& line : log.Texts()) {
    aborted += line.find("rub=59251") != std::string::npos && line.find("-> Aborted") != std::string::npos;
  }
  EXPECT_EQ(aborted, 1);
  // Waits past the 300 ms delay, so a late end of the aborted request would have shown up as
  // another outcome by now.
  StepFor(std::chrono::milliseconds(400));
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
  // One request was aborted and one belongs to the second refresh; the abort caused no further
  // try.
  EXPECT_EQ(host.RequestCount(kContentPath, "59251"), 2);
  EXPECT_EQ(VideoIds(59251), (std::vector<std::int32_t>{2001, 1002}));
  EXPECT_EQ(Rubric::GetAll().size(), 3u);
}

}  // namespace
}  // namespace vitrina
