/*
 * Runs a real ContentHost on the loopback interface and talks to it over HTTP, checking its lists,
 * refusals, injected faults, catalogue edits, request counts and log lines. The fixture starts a
 * host of its own for each test, so faults, counts and edits made by one test do not reach the
 * next. Targets come from the query helpers, whose defaults match the keys the host was started
 * with, so a test spoils just the argument it is about. The last two tests need no server: one
 * checks what the generator makes from a fixed seed, the other saves a catalogue to a folder and
 * loads it back.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "content-host/CatalogueFolder.h"
#include "content-host/CatalogueGenerator.h"
#include "content-host/ContentHost.h"
#include "content-host/DateText.h"
#include "support/TempDir.h"

namespace vitrina::contenthost {
namespace {

using namespace std::chrono_literals;

// The host is started with this key and the secret below, and the log test searches for both, so
// they must stay distinctive enough not to turn up in a log line by chance.
constexpr const char* kKey = "key_abcde";
constexpr const char* kSecret = "0123456789abcdefABCDEF0123456789";
// The generated catalogue must contain these categories, but it holds others as well, so tests
// look them up by id and do not rely on their place in the list.
const std::vector<std::string> kShown = {"59281", "59251", "59227", "59219", "59269", "59215"};

// The arguments go into the target without URL escaping, so pass plain letters, digits and dashes.
// With the defaults the request is accepted; a refusal test replaces one argument.
std::string RubricQuery(const std::string& key = kKey, const std::string& secret = kSecret,
                        const std::string& campaign = "2779") {
  return std::string(ContentApi::kRubricPath) + "?api_key=" + key + "&api_secret_key=" + secret + "&p=all&cmp=" +
         campaign + "&lng=ES&cty=ES";
}

// The secret is always the right one here, so a refusal comes from the key or the category. An
// empty rub still sends "rub=", which the host answers with 400 and not with the 404 of an unknown
// category.
std::string ContentQuery(const std::string& rub, const std::string& key = kKey) {
  return std::string(ContentApi::kContentPath) + "?api_key=" + key + "&api_secret_key=" + kSecret +
         "&p=all&preview_inf=true&vod_version_inf=true&cmp=2779&rub=" + rub + "&lng=ES&cty=ES";
}

// The list sits two levels down, in data.data. A refusal carries an empty object as data, so the
// inner at() throws and the test fails there, not later on an empty list.
boost::json::array List(const std::string& body) {
  return boost::json::parse(body).at("data").at("data").as_array();
}

HostSettings Keys() {
  HostSettings settings;
  settings.apiKey = kKey;
  settings.apiSecret = kSecret;
  return settings;
}

class ContentHostTest : public ::testing::Test {
 protected:
  // Seed 7 with 4 videos per category is where the expected list sizes of 4 come from. Start() has
  // to run before the client is made, because the client needs the port of the running server.
  ContentHostTest() : host(Keys(), CatalogueGenerator::Generate(7, 4)) {
    host.Start();
    http = std::make_unique<httplib::Client>("127.0.0.1", host.port());
    http->set_read_timeout(2, 0);
  }

  // Members are destroyed in reverse order, so with the host declared first the client closes its
  // connection before the host goes away.
  ContentHost host;
  std::unique_ptr<httplib::Client> http;
};

TEST_F(ContentHostTest, ServesTheCategoryAndContentListsToItsOwnKeys) {
  const auto rubrics = http->Get(RubricQuery().c_str());
  ASSERT_TRUE(rubrics);
  EXPECT_EQ(rubrics->status, 200);
  const boost::json::value reply = boost::json::parse(rubrics->body);
  // The JSON body repeats the HTTP status in its code field, with error 0 for success and 1 for a
  // refusal. The fault test relies on the two being separate, since it changes one without the
  // other.
  EXPECT_EQ(reply.at("code").as_int64(), 200);
  EXPECT_EQ(reply.at("error").as_int64(), 0);
  std::set<std::string> ids;
  for (const auto& entry : List(rubrics->body)) {
    ids.insert(std::string(entry.at("rub_id").as_string()));
    // The order and the dates must arrive as JSON strings too; a bare number would fail
    // is_string().
    for (const char* key : {"rub_label", "rub_cmp_order", "cmp_upd_date", "rub_upd_date"}) {
      EXPECT_TRUE(entry.at(key).is_string()) << key;
    }
  }
  for (const std::string& id : kShown) EXPECT_EQ(ids.count(id), 1u) << id;
  EXPECT_GT(ids.size(), kShown.size());

  const auto content = http->Get(ContentQuery("59281").c_str());
  ASSERT_TRUE(content);
  EXPECT_EQ(content->status, 200);
  const boost::json::array items = List(content->body);
  ASSERT_EQ(items.size(), 4u);
  // Stream and cover addresses in the content list are absolute and start with the host's own
  // address, so a client can fetch them from this same server.
  const std::string prefix = host.address() + "/";
  for (const auto& item : items) {
    // regex_match has to cover the whole text, so an id of six or eight digits fails as well as
    // one with letters.
    EXPECT_TRUE(std::regex_match(std::string(item.at("ctt_id").as_string()), std::regex("[0-9]{7}")));
    EXPECT_TRUE(ParseDateText(std::string(item.at("ctt_upd_date").as_string())).has_value());
    ASSERT_EQ(item.at("vod_version").as_array().size(), 4u);
    EXPECT_TRUE(std::string(item.at("vod_version").at(2).at("v_url").as_string()).starts_with(prefix));
    EXPECT_TRUE(std::string(item.at("ctt_cover_url").at(0).as_string()).starts_with(prefix));
    // An item names the categories it is listed in, and the one just asked for must be among them.
    EXPECT_NE(std::find(item.at("ctt_rub").as_array().begin(), item.at("ctt_rub").as_array().end(),
                        boost::json::value("59281")),
              item.at("ctt_rub").as_array().end());
  }
  // The query is kept per path, so the earlier category list request does not matter here.
  const auto query = host.LastQuery(ContentApi::kContentPath);
  EXPECT_EQ(query.at("rub"), "59281");
  EXPECT_EQ(query.at("vod_version_inf"), "true");
  // The second argument narrows the count to one category, while the total spans paths: one
  // category list and one content list make 2.
  EXPECT_EQ(host.RequestCount(ContentApi::kContentPath, "59281"), 1);
  EXPECT_EQ(host.TotalRequests(), 2);
}

TEST_F(ContentHostTest, RefusesOtherKeysAndUnknownRequests) {
  struct Case {
    std::string target;
    int status;
    const char* message;
  };
  // A request with no keys at all gets the same answer as one with a wrong key or a wrong secret.
  // The last three cases carry the right keys, so their 404 and 400 come from the campaign or the
  // category.
  const Case cases[] = {
      {RubricQuery("key_other"), 403, "api key refused"},
      {RubricQuery(kKey, "not-the-secret"), 403, "api key refused"},
      {ContentApi::kRubricPath, 403, "api key refused"},
      {ContentQuery("59281", "key_other"), 403, "api key refused"},
      {RubricQuery(kKey, kSecret, "1234"), 404, "campaign not found"},
      {ContentQuery("99999"), 404, "rubric not found"},
      {ContentQuery(""), 400, "rub missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const auto reply = http->Get(c.target.c_str());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, c.status);
    const boost::json::value body = boost::json::parse(reply->body);
    EXPECT_EQ(body.at("code").as_int64(), c.status);
    EXPECT_EQ(body.at("error").as_int64(), 1);
    EXPECT_EQ(body.at("message").as_string(), c.message);
    // A refusal's data is an empty object, not an object holding an empty list, so clients must
    // not look for data.data in it.
    EXPECT_TRUE(body.at("data").as_object().empty());
  }
}

TEST_F(ContentHostTest, FaultsChangeTheRepliesOfTheirPathOrCategoryOnly) {
  // Taken before any fault is set. The catalogue does not change during this test, so a later
  // reply can be compared with it byte for byte.
  const std::string intact = http->Get(ContentQuery("59281").c_str())->body;
  struct Case {
    const char* fault;
    int status;  // 0: no reply
    // Called only when a reply came; the stall and drop cases leave it empty, and calling an empty
    // std::function would throw.
    std::function<void(const std::string& body)> check;
  };
  // This overload of parse reports bad JSON through the error code where the other one throws, so
  // broken text is the expected outcome here and not an exception.
  const auto invalid = [](const std::string& body) {
    boost::json::error_code error;
    boost::json::parse(body, error);
    EXPECT_TRUE(error) << body;
  };
  // A status fault changes the HTTP status and leaves the body alone, while code and error change
  // the fields inside the JSON and leave the HTTP status at 200. The list itself survives both.
  const Case cases[] = {
      {"status:500", 500, [&](const std::string& body) { EXPECT_EQ(body, intact); }},
      {"code:404,error:1", 200,
       [](const std::string& body) {
         const auto reply = boost::json::parse(body);
         EXPECT_EQ(reply.at("code").as_int64(), 404);
         EXPECT_EQ(reply.at("error").as_int64(), 1);
         EXPECT_EQ(reply.at("data").at("data").as_array().size(), 4u);
       }},
      {"body:malformed", 200, [&](const std::string& body) {
         invalid(body);
         // Malformed text keeps its length, so a client cannot tell it from a good reply by size;
         // only parsing shows it.
         EXPECT_EQ(body.size(), intact.size());
       }},
      {"body:truncated", 200, [&](const std::string& body) {
         invalid(body);
         // The cut falls at half the length, rounded down: 1001 bytes would leave 500.
         EXPECT_EQ(body, intact.substr(0, intact.size() / 2));
       }},
      {"stall", 0, nullptr},
      {"drop", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // The text reads path, "@" and category, "=" and fault, as in
    // "/Content/List.json@59281=status:500". A new fault for the same path and category takes the
    // place of the one before, so the loop need not clear between cases.
    host.SetFault(std::string(ContentApi::kContentPath) + "@59281=" + c.fault);
    // Zero seconds plus 300,000 microseconds, so a stalled reply costs 300 ms and not the
    // fixture's two seconds. The setting lasts to the end of the test, and the 200 ms delay
    // further down must stay below it.
    http->set_read_timeout(0, 300'000);
    const auto faulty = http->Get(ContentQuery("59281").c_str());
    if (c.status == 0) {
      EXPECT_FALSE(faulty);
    } else {
      ASSERT_TRUE(faulty);
      EXPECT_EQ(faulty->status, c.status);
      c.check(faulty->body);
    }
    // Same path, other category, with the fault still set: it has to answer as usual, in both its
    // HTTP status and its JSON code.
    const auto other = http->Get(ContentQuery("59251").c_str());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);
    EXPECT_EQ(boost::json::parse(other->body).at("code").as_int64(), 200);
  }

  // A stall sends the status line and headers before it goes quiet.
  host.SetFault(std::string(ContentApi::kContentPath) + "@59281=stall");
  int stalled_status = 0;
  // A failed Get returns no response to read a status from, so the status is caught in the
  // response handler, which runs once the headers are in. Returning true lets the read go on until
  // the timeout ends it.
  const auto stalled = http->Get(
      ContentQuery("59281"),
      [&](const httplib::Response& response) {
        stalled_status = response.status;
        return true;
      },
      [](const char*, std::size_t) { return true; });
  EXPECT_FALSE(stalled);
  EXPECT_EQ(stalled_status, 200);

  host.ClearFaults();
  // An empty category makes the fault cover the whole path. Its parts work together: one reply
  // comes 200 ms late with status 503, and times:1 then uses the fault up, so the next request
  // succeeds.
  host.SetFault(ContentApi::kRubricPath, "", hostcommon::Fault::Parse("delay:200,status:503,times:1"));
  const auto started = std::chrono::steady_clock::now();
  const auto delayed = http->Get(RubricQuery().c_str());
  ASSERT_TRUE(delayed);
  EXPECT_GE(std::chrono::steady_clock::now() - started, 200ms);
  EXPECT_EQ(delayed->status, 503);
  EXPECT_EQ(http->Get(RubricQuery().c_str())->status, 200);  // used up
}

TEST_F(ContentHostTest, CatalogueChangesShowInTheNextReplies) {
  // Fetches the category list anew on each call, so it sees the edits made in between. The empty
  // string means the category is not listed, which is how its removal is checked below.
  const auto date_of = [&](const std::string& rub) {
    for (const auto& entry : List(http->Get(RubricQuery().c_str())->body)) {
      if (entry.at("rub_id").as_string() == rub) return std::string(entry.at("rub_upd_date").as_string());
    }
    return std::string();
  };
  const std::string before = date_of("59251");
  // Copied into a string before the edit, because the edit takes this very entry out of the list.
  // The last check of the test needs the item to be in exactly two categories at this point.
  const std::string shared = host.catalogue().FindCategory("59251")->items[1];  // also listed in 59281
  host.EditCatalogue([&](Catalogue& catalogue) {
    catalogue.BumpCategoryDate("59251", std::chrono::hours(2));
    // A copy of a generated item brings valid versions, covers and dates along, and changing its
    // id makes it a new item without touching the shared one.
    CatalogueItem fresh = *catalogue.FindItem(shared);
    fresh.id = "1999999";
    fresh.label = "Estreno: la última noche";
    // Position 0 puts the new item at the head of the list. With one item added and one removed,
    // the category still has 4.
    catalogue.AddItem("59251", fresh, 0);
    catalogue.RemoveItem("59251", shared);
    catalogue.RemoveCategory("59269");
  });
  const std::string after = date_of("59251");
  EXPECT_EQ(*ParseDateText(after) - *ParseDateText(before), std::chrono::hours(2));
  EXPECT_EQ(date_of("59269"), "");

  const boost::json::array items = List(http->Get(ContentQuery("59251").c_str())->body);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].at("ctt_id").as_string(), "1999999");
  EXPECT_EQ(items[0].at("ctt_label").as_string(), "Estreno: la última noche");
  for (const auto& item : items) EXPECT_NE(item.at("ctt_id").as_string(), shared);
  // The item left one category and stays in the other.
  bool still_listed = false;
  for (const auto& item : List(http->Get(ContentQuery("59281").c_str())->body)) {
    // Stays false both when the item is gone and when its category list did not shrink from two
    // entries to one.
    if (item.at("ctt_id").as_string() == shared) still_listed = item.at("ctt_rub").as_array().size() == 1;
  }
  EXPECT_TRUE(still_listed);
  EXPECT_EQ(http->Get(ContentQuery("59269").c_str())->status, 404);
}

TEST_F(ContentHostTest, CountsAndLogsEachRequestWithoutItsSecrets) {
  http->Get(RubricQuery().c_str());
  http->Get(ContentQuery("59281").c_str());
  http->Get(ContentQuery("59281").c_str());
  // A refused request is counted and logged under its category like the others, which is why the
  // content path reaches 3 and the last log line shows 403.
  http->Get(ContentQuery("59215", "key_wrong").c_str());
  EXPECT_EQ(host.RequestCount(ContentApi::kRubricPath), 1);
  EXPECT_EQ(host.RequestCount(ContentApi::kContentPath), 3);
  EXPECT_EQ(host.RequestCount(ContentApi::kContentPath, "59281"), 2);
  EXPECT_EQ(host.RequestCount(ContentApi::kContentPath, "59215"), 1);
  const auto lines = host.LogLines();
  ASSERT_EQ(lines.size(), 4u);
  // Lines are in request order. The comparison stops at the opening bracket, so the details after
  // it are free to vary.
  EXPECT_TRUE(lines[0].starts_with("GET /Rubric/List.json -> 200 (")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("GET /Content/List.json rub=59281 -> 200 (")) << lines[1];
  EXPECT_TRUE(lines[3].starts_with("GET /Content/List.json rub=59215 -> 403 (")) << lines[3];
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
  }
  host.ResetCounts();
  EXPECT_EQ(host.TotalRequests(), 0);
}

TEST(CatalogueGeneratorTest, MakesTheSameBelievableCatalogueFromTheSameSeed) {
  const Catalogue catalogue = CatalogueGenerator::Generate(42, 8);
  // The second catalogue is generated from scratch, so equal text means that nothing but the
  // arguments shapes the result. Seed 43 must give a different list below, or the seed would have
  // no effect.
  EXPECT_EQ(boost::json::serialize(catalogue.RubricListReply()),
            boost::json::serialize(CatalogueGenerator::Generate(42, 8).RubricListReply()));
  EXPECT_NE(boost::json::serialize(catalogue.ContentListReply("59281", "")),
            boost::json::serialize(CatalogueGenerator::Generate(43, 8).ContentListReply("59281", "")));

  for (const std::string& id : kShown) {
    const CatalogueCategory* category = catalogue.FindCategory(id);
    ASSERT_NE(category, nullptr) << id;
    EXPECT_EQ(category->items.size(), 8u);
    EXPECT_TRUE(ParseDateText(category->updated).has_value());
    // The demo opens a category's first video to show the time bar, which only a non-HLS address has.
    EXPECT_TRUE(catalogue.FindItem(category->items[0])->versions[2].ends_with(".mp4")) << id;
  }
  EXPECT_EQ(catalogue.FindCategory("59281")->label, "Películas");

  // The app's choices of cover, stream and category need items of differing kinds to work on. The
  // loop counts how many items fall under each kind, and a count left at 0 means the catalogue no
  // longer offers that kind.
  int preferred_not_first = 0, grey_only_other_size = 0, no_grey = 0, shared_between_shown = 0, plays_mp4 = 0, plays_hls = 0;
  for (const auto& entry : catalogue.items()) {
    // Not a structured binding: the lambda below captures `item`, which clang allows only from 16.
    const auto& id = entry.first;
    const auto& item = entry.second;
    ASSERT_EQ(item.versions.size(), 4u);
    // The third version is the one the app plays.
    if (item.versions[2].ends_with(".mp4")) ++plays_mp4;
    if (item.versions[2].ends_with(".m3u8")) ++plays_hls;
    EXPECT_TRUE(ParseDateText(item.updated) && ParseDateText(item.campaignUpdated)) << item.updated;
    const auto has = [&](const char* marker) {
      return std::any_of(item.covers.begin(), item.covers.end(),
                         [&](const std::string& cover) { return cover.find(marker) != std::string::npos; });
    };
    // The wanted cover is present but not first, so code that just took the first cover would
    // choose wrongly. Reading covers[0] comes after has(), which is false for an empty list.
    if (has("/grey/800x452/") && item.covers[0].find("/grey/800x452/") == std::string::npos) ++preferred_not_first;
    if (!has("/grey/800x452/") && has("/grey/")) ++grey_only_other_size;
    if (!has("/grey/")) ++no_grey;
    int shown_listing = 0;
    for (const std::string& rub : kShown) {
      const auto& items = catalogue.FindCategory(rub)->items;
      // Adds at most 1 per category, so the sum is the number of shown categories that list the
      // item.
      shown_listing += std::count(items.begin(), items.end(), id) > 0 ? 1 : 0;
    }
    if (shown_listing == 2) ++shared_between_shown;
  }
  EXPECT_GT(preferred_not_first, 0);
  EXPECT_GT(grey_only_other_size, 0);
  EXPECT_GT(no_grey, 0);
  EXPECT_GT(shared_between_shown, 0);
  EXPECT_GT(plays_mp4, 0);
  EXPECT_GT(plays_hls, 0);
}

TEST(CatalogueFolderTest, SavedRepliesLoadBackAndBadFilesNameTheirKey) {
  testing::TempDir folder;
  const Catalogue generated = CatalogueGenerator::Generate(3, 5);
  CatalogueFolder::Save(generated, folder.path());
  const Catalogue loaded = CatalogueFolder::Load(folder.path());
  EXPECT_EQ(boost::json::serialize(loaded.RubricListReply()), boost::json::serialize(generated.RubricListReply()));
  for (const CatalogueCategory& category : generated.categories()) {
    EXPECT_EQ(boost::json::serialize(loaded.ContentListReply(category.id, "http://x")),
              boost::json::serialize(generated.ContentListReply(category.id, "http://x")));
  }

  // Opening the file empties the saved one, and the temporary stream is closed at the end of the
  // statement, so the text is on disk before Load() runs. It is valid JSON with a number where a
  // string belongs, so the error is about the key and not the syntax.
  std::ofstream(folder / "content-59281.json") << R"({"data": {"data": [{"ctt_id": 5}]}})";
  try {
    CatalogueFolder::Load(folder.path());
    // Reached only when Load() accepts the file; without it the test would pass with no exception
    // at all.
    ADD_FAILURE() << "loaded a bad file";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("content-59281.json: key \"ctt_id\" must be a string"), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace vitrina::contenthost
