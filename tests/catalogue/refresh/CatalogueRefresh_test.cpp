/*
 * Runs whole catalogue refreshes against a test content host and checks what is stored, requested
 * and logged. NewRuntime prepares the app, LoadScreen starts its refresh and WaitForRefresh sees
 * it to its end; Launch is for tests that need no look in between. The stored catalogue outlives a
 * launch, so many tests launch once to fill it, change the host's catalogue, then launch again and
 * look at the difference. Equal dumps from before and after show that a refresh wrote nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RefreshFixture.h"
#include "support/Gzip.h"
#include "host-common/Fault.h"
#include "host-common/HostServer.h"
#include "support/ClosedPort.h"

namespace vitrina {
namespace {

using hostcommon::Fault;
using testing::RefreshTest;

// value() throws when the text does not parse, so a mistyped date stops the test instead of
// comparing as some other date.
store::DateTime At(const char* text) { return store::ParseDateTime(text).value(); }

using testing::ClosedPort;

class CatalogueRefreshTest : public RefreshTest {
 protected:
  CatalogueRefreshTest() { host.SetCatalogue(SmallCatalogue()); }

  // Clears the request counts and the log first, so that later checks see the new launch alone.
  // The stored catalogue stays, and a null `edit` leaves the settings as they are.
  void Restart(const std::function<void(AppSettings&)>& edit = nullptr) {
    host.ResetCounts();
    log.Clear();
    Launch(edit);
  }
};

TEST_F(CatalogueRefreshTest, AFirstRefreshStoresTheWhiteListedCategoriesWithTheirVideos) {
  NewRuntime();
  // Cleared so that the true expected after the refresh can only have been set by it.
  PlayerData::SetLoadedData(false);
  LoadScreen();
  // Checked before WaitForRefresh, while the refresh is still under way.
  EXPECT_TRUE(API::fetching);
  EXPECT_TRUE(cover->activeSelf());
  WaitForRefresh();

  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_TRUE(PlayerData::LoadedData());
  EXPECT_FALSE(Store().IsInTransaction());
  EXPECT_EQ(log.Count("BBDD Actualizada"), 1);
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_EQ(reloads, 1);
  EXPECT_FALSE(runtime->screenSettings().multiTouchEnabled);
  EXPECT_EQ(runtime->screenSettings().targetFrameRate, 60);

  // Categories in the table's natural order, with the reply's label, order and date.
  EXPECT_EQ(Rubric::GetAll(), (std::vector<Rubric>{Rubric(59227, "Música", 4, At("2024-03-03 12:00:00")),
                                                   Rubric(59251, "Deportes", 3, At("2024-03-02 12:00:00")),
                                                   Rubric(59281, "Noticias", 1, At("2024-03-01 12:00:00"))}));
  EXPECT_EQ(VideoIds(59281), (std::vector<std::int32_t>{1001, 1002, 1003}));
  // The order is that of the category's own list and not of the ids: 2001 comes before 1002.
  EXPECT_EQ(VideoIds(59251), (std::vector<std::int32_t>{2001, 1002}));
  EXPECT_EQ(VideoIds(59227), (std::vector<std::int32_t>{3001}));
  EXPECT_EQ(Video::Get(1002), Video(1002, "Vídeo 1002", At("2024-02-01 10:00:00"), Asset("/vod/1002/2.m3u8"),
                                    Asset("/img/grey/800x452/1002.jpg")));
  // The video is one row with two links, each with its place in that category's list. Counted from
  // 0, it is at 1 in both: after 1001 in one and after 2001 in the other.
  EXPECT_THAT(VideoRubricPair::GetVideoPairs(1002),
              ::testing::UnorderedElementsAre(VideoRubricPair(1002, 59281, 1), VideoRubricPair(1002, 59251, 1)));
  EXPECT_FALSE(Video::Get(9001).has_value());

  // One category list and one content list per white-listed category, with the fixed query.
  EXPECT_EQ(host.RequestCount(kRubricPath), 1);
  EXPECT_EQ(host.RequestCount(kContentPath), 3);
  EXPECT_EQ(host.RequestCount(kContentPath, "12345"), 0);
  EXPECT_EQ(host.LastQuery(kRubricPath), (std::map<std::string, std::string>{{"api_key", kKey},
                                                                             {"api_secret_key", kSecret},
                                                                             {"p", "all"},
                                                                             {"cmp", "2779"},
                                                                             {"lng", "ES"},
                                                                             {"cty", "ES"}}));
  std::map<std::string, std::string> content = host.LastQuery(kContentPath);
  // The last content request may have been for any of the three categories, so its id is taken out
  // before the comparison.
  content.erase("rub");
  EXPECT_EQ(content, (std::map<std::string, std::string>{{"api_key", kKey},
                                                         {"api_secret_key", kSecret},
                                                         {"p", "all"},
                                                         {"preview_inf", "true"},
                                                         {"vod_version_inf", "true"},
                                                         {"cmp", "2779"},
                                                         {"lng", "ES"},
                                                         {"cty", "ES"}}));
  // The key and the secret travel in every address, and no log line shows them.
  for (const std::string& line : log.Texts()) {
    EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
    EXPECT_EQ(line.find(kKey), std::string::npos) << line;
  }
}

TEST_F(CatalogueRefreshTest, AnUnchangedCatalogueCostsOneRequestAndRewritesNothing) {
  Launch();
  const std::vector<std::string> before = Dump();
  // Labels and titles that change without a date change are not picked up.
  host.EditCatalogue([](contenthost::Catalogue& c) {
    // Works on copies whose dates are left alone, which is why the refresh does not notice the new
    // label and title.
    contenthost::CatalogueCategory news = *c.FindCategory("59281");
    news.label = "Nuevas noticias";
    c.PutCategory(news);
    contenthost::CatalogueItem item = *c.FindItem("1001");
    item.label = "Otro título";
    c.PutItem(item);
  });

  Restart();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  // The one request is for the category list; equal dates make the content lists unnecessary.
  EXPECT_EQ(host.TotalRequests(), 1);
  EXPECT_EQ(Dump(), before);
  // A successful refresh reloads the screen even when it had nothing to write.
  EXPECT_EQ(reloads, 1);
}

TEST_F(CatalogueRefreshTest, OnlyCategoriesWithALaterDateAreFetchedAgain) {
  Launch();
  host.EditCatalogue([](contenthost::Catalogue& c) {
    c.SetCategoryDate("59251", "2024-03-02 12:00:01");  // later by a second: changed
    c.SetCategoryDate("59227", "2024-03-03 11:00:00");  // earlier than stored: unchanged
    // Copied after the date was set, so that putting the category back keeps the new date.
    contenthost::CatalogueCategory sports = *c.FindCategory("59251");
    sports.label = "Deportes hoy";
    sports.order = "9";
    c.PutCategory(sports);
    // Inserted at place 0, so 2002 is expected ahead of 2001 and 1002 below.
    c.AddItem("59251", Item("2002"), 0);
    // Must stay unseen, because the date of 59227 did not move forward.
    c.AddItem("59227", Item("3002"));
  });

  Restart();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(host.RequestCount(kContentPath), 1);
  EXPECT_EQ(host.RequestCount(kContentPath, "59251"), 1);
  EXPECT_EQ(Rubric::Get(59251), Rubric(59251, "Deportes hoy", 9, At("2024-03-02 12:00:01")));
  EXPECT_EQ(VideoIds(59251), (std::vector<std::int32_t>{2002, 2001, 1002}));
  EXPECT_EQ(VideoIds(59227), (std::vector<std::int32_t>{3001}));
  // The stored date is not moved back to the host's earlier 11:00.
  EXPECT_EQ(Rubric::Get(59227)->UpdateDate, At("2024-03-03 12:00:00"));
}

TEST_F(CatalogueRefreshTest, ACategoryNoLongerListedGoesWithItsLinksAndTheVideosOnlyItHad) {
  Launch();
  host.EditCatalogue([](contenthost::Catalogue& c) { c.RemoveCategory("59251"); });

  Restart();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  // The categories that remain have unchanged dates, so the removal is worked out from the
  // category list alone.
  EXPECT_EQ(host.RequestCount(kContentPath), 0);
  EXPECT_FALSE(Rubric::Get(59251).has_value());
  EXPECT_TRUE(VideoRubricPair::GetRubricPairs(59251).empty());
  EXPECT_FALSE(Video::Get(2001).has_value());
  // 1002 is still in 59281.
  EXPECT_EQ(VideoRubricPair::GetVideoPairs(1002), std::vector<VideoRubricPair>{VideoRubricPair(1002, 59281, 1)});
}

TEST_F(CatalogueRefreshTest, OnlyWhiteListedCategoriesAreKept) {
  Launch();
  // A stored category that is not white-listed (an earlier white list's) is deleted.
  Rubric(777, "Antigua", 1, At("2024-01-01 00:00:00")).Save();
  Video video(7001, "Solo en la antigua", At("2024-01-01 00:00:00"), "v", "i");
  // The only link of this video is to 777, so once that category goes nothing keeps the video.
  video.Pairs = std::vector<VideoRubricPair>{VideoRubricPair(7001, 777, 0)};
  video.Save();

  Restart();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_FALSE(Rubric::Get(777).has_value());
  EXPECT_FALSE(Video::Get(7001).has_value());
  EXPECT_EQ(Rubric::GetAll().size(), 3u);

  // A list whose white-listed part is empty leaves an empty catalogue, with no content request.
  host.EditCatalogue([](contenthost::Catalogue& c) {
    for (const char* id : {"59281", "59251", "59227"}) c.RemoveCategory(id);
  });
  Restart();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(host.RequestCount(kContentPath), 0);
  EXPECT_TRUE(Dump().empty());
}

TEST_F(CatalogueRefreshTest, ACategoryDateThatDoesNotParseCountsAsTheMinimumDate) {
  host.EditCatalogue([](contenthost::Catalogue& c) { c.SetCategoryDate("59281", "el martes"); });
  Launch();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  // The category and its videos are stored all the same; only the date falls back.
  EXPECT_EQ(Rubric::Get(59281)->UpdateDate, store::MinDateTime());
  EXPECT_EQ(VideoIds(59281).size(), 3u);

  Restart();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  // The date fails to parse again and gives the minimum, which is not later than the stored
  // minimum, so the category counts as unchanged.
  EXPECT_EQ(host.RequestCount(kContentPath), 0);
}

TEST_F(CatalogueRefreshTest, AReplyWithHttpStatus500AndAValidBodyIsAccepted) {
  // This fault changes the HTTP status and leaves the body valid. The code inside the body is what
  // decides, as the "reply code" case of the next test shows.
  host.SetFault(kRubricPath, "", Fault::Parse("status:500"));
  host.SetFault(kContentPath, "", Fault::Parse("status:500"));
  Launch();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(Rubric::GetAll().size(), 3u);
}

// Every way the category list can fail ends the refresh once with false and leaves the catalogue
// exactly as it was, though the host has changes that a successful refresh would write. The line
// just before "ERROR" says why, with the address redacted when a request was made.
TEST_F(CatalogueRefreshTest, AFailedCategoryListLeavesTheCatalogueAsItWas) {
  Launch();
  const std::vector<std::string> before = Dump();
  // One removal and one later date, so that a refresh that wrote even part of its work would
  // change the dump.
  host.EditCatalogue([](contenthost::Catalogue& c) {
    c.RemoveCategory("59251");
    c.BumpCategoryDate("59281");
  });
  // Makes a fault that changes nothing but the body of the reply.
  const auto replaced = [](std::string body) {
    Fault fault;
    fault.replacementBody = std::move(body);
    return fault;
  };
  // A hundred opening brackets and their hundred closing ones: well-formed, so that only the depth
  // can be the cause of the refusal.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  const int closed = ClosedPort();
  struct Case {
    const char* name;
    // Empty when the host behaves normally and the settings cause the failure.
    std::optional<Fault> fault;
    // Null when the settings stay as they are and the fault causes the failure.
    std::function<void(AppSettings&)> settings;
    const char* reason;  // a fragment of the error line before "ERROR"
  };
  // The cases go from replies that never arrive whole, through bodies that are not JSON and
  // replies that report an error, to missing or mistyped fields, numbers that do not convert and
  // blank settings. The id 4294967296 is 2 to the power 32, one more than 32 bits can hold.
  const std::vector<Case> cases = {
      {"connection refused", std::nullopt,
       [&](AppSettings& s) { s.Set(AppSettings::kContentHost, "http://127.0.0.1:" + std::to_string(closed)); },
       "no complete reply (Error"},
      {"stalled reply", Fault::Parse("stall"), nullptr, "no complete reply (TimedOut"},
      {"dropped connection", Fault::Parse("drop"), nullptr, "no complete reply (Error"},
      {"not JSON", Fault::Parse("body:malformed"), nullptr, "not valid JSON"},
      {"truncated", Fault::Parse("body:truncated"), nullptr, "not valid JSON"},
      {"reply code", Fault::Parse("code:500"), nullptr, "the reply's code is 500"},
      {"reply error", Fault::Parse("error:1"), nullptr, "the reply's error is 1"},
      {"refused key", std::nullopt, [](AppSettings& s) { s.Set(AppSettings::kContentApiKey, "key_wrong"); },
       "the reply's code is 403"},
      {"no list", replaced(R"({"data":{},"code":200,"error":0})"), nullptr, "no data.data list"},
      {"null list", replaced(R"({"data":{"data":null},"code":200,"error":0})"), nullptr, "no data.data list"},
      {"code of the wrong type", replaced(R"({"data":{"data":[]},"code":"200","error":0})"), nullptr, "code"},
      {"id of the wrong type",
       replaced(R"({"data":{"data":[{"rub_id":59281,"rub_label":"x","rub_cmp_order":"1","rub_upd_date":""}]},)"
                R"("code":200,"error":0})"),
       nullptr, "rub_id"},
      {"id past 32 bits",
       replaced(R"({"data":{"data":[{"rub_id":"4294967296","rub_label":"x","rub_cmp_order":"1","rub_upd_date":""}]},)"
                R"("code":200,"error":0})"),
       nullptr, "4294967296"},
      {"order not a number",
       replaced(R"({"data":{"data":[{"rub_id":"59281","rub_label":"x","rub_cmp_order":"uno","rub_upd_date":""}]},)"
                R"("code":200,"error":0})"),
       nullptr, "rub_cmp_order"},
      {"deep nesting", replaced(R"({"data":{"data":)" + deep + R"(},"code":200,"error":0})"), nullptr, "not valid JSON"},
      {"no content host", std::nullopt, [](AppSettings& s) { s.Set(AppSettings::kContentHost, ""); }, "content_host"},
      {"no key", std::nullopt, [](AppSettings& s) { s.Set(AppSettings::kContentApiKey, ""); }, "content_api_key"},
      {"no secret", std::nullopt, [](AppSettings& s) { s.Set(AppSettings::kContentApiSecret, ""); },
       "content_api_secret"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away the fault of the case before, which would otherwise hide the cause under test.
    host.ClearFaults();
    if (c.fault) host.SetFault(kRubricPath, "", *c.fault);
    NewRuntime(c.settings);
    PlayerData::SetLoadedData(false);
    log.Clear();
    LoadScreen();
    WaitForRefresh();
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    // The flag was cleared above, so a failed refresh sets it too: it tells that a refresh has
    // ended, not that it succeeded.
    EXPECT_TRUE(PlayerData::LoadedData());
    EXPECT_EQ(log.Count("ERROR"), 1);
    const std::vector<std::string> lines = log.Texts();
    const auto error = std::find(lines.begin(), lines.end(), "ERROR");
    // Makes sure there is a line before "ERROR" to step back to.
    ASSERT_NE(error, lines.begin());
    const std::string& reason = *(error - 1);
    EXPECT_THAT(reason, ::testing::HasSubstr(c.reason));
    // Cases that change the settings are skipped here, except for the refused key, whose request
    // does reach the host and is answered with code 403.
    if (c.fault || !c.settings || std::string(c.name) == "refused key") {
      EXPECT_THAT(reason, ::testing::HasSubstr("/Rubric/List.json?api_key=***&api_secret_key=***&p=all"));
    }
    EXPECT_THAT(reason, ::testing::Not(::testing::HasSubstr(kSecret)));
    // After a failure the cover stays up and the screen is not reloaded, the opposite of a
    // successful refresh.
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_EQ(reloads, 0);
    EXPECT_FALSE(Store().IsInTransaction());
    EXPECT_EQ(Dump(), before);
  }
}

// A gzip bomb (a reply that decodes to more than its list's limit, the content list's 512 MiB
// included) fails the refresh by the body limit, in the same words for either list.
TEST_F(CatalogueRefreshTest, AGzipBombOnEitherListFailsTheRefreshByItsBodyLimit) {
  Launch();
  const std::vector<std::string> before = Dump();
  // Without a later date the content list of 59281 would not be requested, and the bomb on that
  // path would never be served. The failed first case stores nothing, so the date is still later
  // in the second.
  host.EditCatalogue([](contenthost::Catalogue& c) { c.BumpCategoryDate("59281"); });
  Fault bomb;
  // 520 << 20 is 545259520 bytes, above both the 536870912 of the content list and the 67108864 of
  // the category list, so one body serves both cases.
  bomb.replacementBody = testing::GzipCompressed(R"({"code":200,"error":0,"data":{"data":[)", std::size_t{520} << 20);
  bomb.contentEncoding = "gzip";
  struct Case {
    const char* path;
    const char* key;
    const char* words;
  };
  for (const auto& [path, key, words] : {Case{kContentPath, "59281", "the reply body is larger than 536870912 bytes"},
                                          Case{kRubricPath, "", "the reply body is larger than 67108864 bytes"}}) {
    SCOPED_TRACE(path);
    host.ClearFaults();
    host.SetFault(path, key, bomb);
    NewRuntime();
    log.Clear();
    LoadScreen();
    // Allows far more time than usual, since hundreds of megabytes may have to be decoded before
    // the limit is reached.
    WaitForRefresh(std::chrono::seconds(120));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains(words, engine::LogLevel::Error)) << ::testing::PrintToString(log.Texts());
    // The size limit has to end the reply, not a failed allocation.
    EXPECT_FALSE(log.Contains("Out of memory"));
    EXPECT_EQ(Dump(), before);
  }
}

// A reply that trickles in, a byte every tenth of a second, never trips the idle limit: the
// request's overall deadline ends it, and the refresh with it.
TEST_F(CatalogueRefreshTest, ASlowDripReplyFailsTheRefreshAtTheRequestDeadline) {
  Launch();
  const std::vector<std::string> before = Dump();
  // Declared apart from its creation because the handlers refer to it; by the time a request calls
  // them it has been assigned.
  std::unique_ptr<hostcommon::HostServer> drip;
  drip = std::make_unique<hostcommon::HostServer>([&drip](httplib::Server& server) {
    server.Get(".*", [&drip](const httplib::Request&, httplib::Response& response) {
      // 1000 bytes at one each 100 ms would take 100 seconds, far beyond the 2 second deadline set
      // below. A false from Sleep or from the write ends the reply early.
      response.set_content_provider(1000, "application/json", [&drip](std::size_t, std::size_t, httplib::DataSink& sink) {
        return drip->Sleep(std::chrono::milliseconds(100)) && sink.write(" ", 1);
      });
    });
  });
  drip->Start();
  NewRuntime([&](AppSettings& s) {
    s.Set(AppSettings::kContentHost, "http://127.0.0.1:" + std::to_string(drip->port()));
    s.Set(AppSettings::kContentRequestTimeout, "2");
  });
  log.Clear();
  const auto started = std::chrono::steady_clock::now();
  LoadScreen();
  WaitForRefresh(std::chrono::seconds(20));
  // Less than 2 seconds would mean that something other than the deadline had ended the request.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_TRUE(log.Contains("API: the category list failed: no complete reply (TimedOut", engine::LogLevel::Error));
  EXPECT_EQ(Dump(), before);
}

// A setting that is not a whole number of seconds fails the refresh before any request.
TEST_F(CatalogueRefreshTest, AnUnusableRequestTimeoutFailsTheRefreshNamingTheKey) {
  Launch([](AppSettings& s) { s.Set(AppSettings::kContentRequestTimeout, "soon"); });
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_TRUE(log.Contains("\"content_request_timeout_s\"", engine::LogLevel::Error));
  EXPECT_EQ(host.RequestCount(kRubricPath), 0);
}

TEST_F(CatalogueRefreshTest, RefreshCalledTwiceRunsOneRefreshAndServesBothCallers) {
  NewRuntime();
  LoadScreen();
  // LoadScreen has already started a refresh, so this call joins the one under way.
  bbdd->Refresh();
  WaitForRefresh();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(host.RequestCount(kRubricPath), 1);
  // Both calls are served by the single completion: each logs its line and reloads the screen,
  // after which no subscription of the store is left.
  EXPECT_EQ(log.Count("BBDD Actualizada"), 2);
  EXPECT_EQ(reloads, 2);
  EXPECT_EQ(API::OnRefreshCompleted.CountOf(bbdd), 0u);
}

TEST_F(CatalogueRefreshTest, ForceSetDuringARefreshFetchesEveryListedCategory) {
  // Fills the catalogue, so that without force the next refresh would request no content list at
  // all.
  Launch();
  NewRuntime();
  host.ResetCounts();
  LoadScreen();
  // Each refresh clears it as it starts, so it counts only when set while the list is awaited.
  API::force = true;
  WaitForRefresh();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(host.RequestCount(kContentPath), 3);

  host.ResetCounts();
  Launch();
  EXPECT_FALSE(API::force);
  EXPECT_EQ(host.RequestCount(kContentPath), 0);
}

TEST_F(CatalogueRefreshTest, AStoreElementDestroyedDuringARefreshIsNotCalledAtItsEnd) {
  NewRuntime();
  LoadScreen();
  // Goes while the refresh is running, before its completion can reach the element.
  runtime->screen().Destroy(bbdd->element());
  WaitForRefresh();
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  // The refresh still ends, with false, but the "ERROR" line of a failed refresh is missing
  // because the destroyed element is not called.
  EXPECT_EQ(log.Count("ERROR"), 0);
  EXPECT_EQ(API::OnRefreshCompleted.Count(), 2u);  // the first subscriber and this test's
}

TEST_F(CatalogueRefreshTest, ARuntimeThatGoesDuringARefreshLeavesTheNextOneClean) {
  // Holds back one content reply, so that the refresh is still open once all three requests have
  // arrived.
  host.SetFault(kContentPath, "59281", Fault::Parse("delay:200"));
  NewRuntime();
  LoadScreen();
  // Steps the main thread by hand, because WaitForRefresh would run the refresh to its end.
  while (host.RequestCount(kContentPath) < 3) {
    runtime->mainThread().WaitForPost(std::chrono::milliseconds(10));
    runtime->Step();
  }
  ASSERT_TRUE(API::fetching);
  runtime.reset();
  // The flag and the event belong to API and not to a runtime, so they outlive it. A flag left set
  // or a subscriber left behind would carry over into the next launch.
  EXPECT_FALSE(API::fetching);
  EXPECT_EQ(API::OnRefreshCompleted.Count(), 1u);

  host.ClearFaults();
  Launch();
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(Rubric::GetAll().size(), 3u);
}

}  // namespace
}  // namespace vitrina
