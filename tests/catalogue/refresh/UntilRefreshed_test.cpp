/*
 * Runs the application's entry function inside the test process against a local content host and
 * checks what the start-up refresh leaves behind: the exit status, the rows in the catalogue file,
 * the line of figures and the log. Each test starts the host before it writes settings.json,
 * because that file carries the host's address, and then passes the temporary folder as the data
 * directory. A refresh succeeds when the key and secret in the file agree with the host's own; a
 * differing secret is how the tests get a failed refresh.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "VitrinaApp.h"
#include "catalogue/store/SQLManager.h"
#include "content-host/ContentApi.h"
#include "content-host/ContentHost.h"
#include "content-host/HostSettings.h"
#include "platform/engine/Log.h"
#include "platform/store/Database.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

// One category with one video.
contenthost::Catalogue OneVideo() {
  contenthost::Catalogue catalogue;
  contenthost::CatalogueCategory news;
  news.id = "59281";
  news.label = "Noticias";
  news.order = "1";
  news.updated = "2024-03-01 12:00:00";
  catalogue.PutCategory(news);
  contenthost::CatalogueItem item;
  item.id = "1001";
  item.label = "Uno";
  // Three versions are the fewest a refresh accepts. With two, the item would be skipped and the
  // video counts below would be 0.
  item.versions = {"/v0", "/v1", "/v2"};
  item.covers = {"/grey/800x452/1001.jpg"};
  catalogue.AddItem("59281", item);
  return catalogue;
}

// The values are pasted into the JSON unescaped, so a secret holding a quote or a backslash would
// break the file; the secrets used here have neither.
void WriteSettings(const std::filesystem::path& file, const std::string& host, const std::string& secret) {
  testing::WriteFile(file, R"({"content_host": ")" + host + R"(", "content_api_key": "key_abcde", "content_api_secret": ")" +
                               secret + R"("})");
  ::chmod(file.c_str(), 0600);
}

// The executable's start-up, run as `vitrina --headless --until-refreshed` on the real clock.
TEST(UntilRefreshedTest, TheAppStopsOnceTheStartUpRefreshEndsAndTellsHowItEnded) {
  contenthost::HostSettings keys;
  keys.apiKey = "key_abcde";
  keys.apiSecret = "0123456789abcdef0123456789abcdef";
  contenthost::ContentHost host(keys);
  host.SetCatalogue(OneVideo());
  host.Start();

  struct Case {
    const char* secret;
    int status;
    int videos;
  };
  // A refresh refused for its secret ends the run with status 2. The Video table can be queried
  // even then and holds no rows.
  for (const Case& c : {Case{"0123456789abcdef0123456789abcdef", 0, 1}, Case{"not-the-secret", 2, 0}}) {
    SCOPED_TRACE(c.secret);
    testing::TempDir dir;
    const std::filesystem::path settings = dir / "settings.json";
    WriteSettings(settings, host.address(), c.secret);
    EXPECT_EQ(RunVitrina({"--headless", "--until-refreshed", "--data-dir", dir.path().string(), "--frames", "600"}),
              c.status);
    // Opened only after RunVitrina has returned, so the count is read from what the run left on
    // disk.
    store::Database catalogue(dir / SQLManager::kFileName);
    EXPECT_EQ(catalogue.ExecuteScalar<int>("SELECT count(*) FROM \"Video\""), c.videos);
  }
}

// --stats prints one JSON line of figures on standard output at every exit.
TEST(UntilRefreshedTest, WithStatsEveryExitPrintsOneLineOfFigures) {
  contenthost::HostSettings keys;
  keys.apiKey = "key_abcde";
  keys.apiSecret = "0123456789abcdef0123456789abcdef";
  contenthost::ContentHost host(keys);
  host.SetCatalogue(OneVideo());
  host.Start();
  testing::TempDir dir;
  const std::string folder = dir.path().string();
  struct Case {
    const char* name;
    const char* secret;
    std::vector<std::string> args;
    int status;
    std::int64_t requests;
    bool refreshEnded;
  };
  const std::vector<std::string> run = {"--headless", "--until-refreshed", "--stats", "--data-dir", folder};
  // The order matters, as the cases share one folder. The cold refresh asks for the category list
  // and one content list, 2 requests; the next finds that category stored and current and asks
  // only for the category list, 1 request. A wrong secret already fails at the first request, and
  // a bad command line ends before any.
  const std::vector<Case> cases = {
      {"cold refresh", keys.apiSecret.c_str(), run, 0, 2, true},
      {"unchanged catalogue", keys.apiSecret.c_str(), run, 0, 1, true},
      {"failed refresh", "not-the-secret", run, 2, 1, true},
      {"bad command line", keys.apiSecret.c_str(), {"--stats", "--colour"}, 64, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings(dir / "settings.json", host.address(), c.secret);
    ::testing::internal::CaptureStdout();
    const int status = RunVitrina(c.args);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, c.status);
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    // The parser accepts the newline at the end but refuses other text after the object, so stray
    // output fails here.
    const boost::json::object line = boost::json::parse(out).as_object();
    EXPECT_EQ(line.size(), 11u) << out;
    EXPECT_EQ(line.at("requests").as_int64(), c.requests) << out;
    EXPECT_EQ(line.at("refresh_ms").is_double(), c.refreshEnded) << out;
    EXPECT_EQ(line.at("frames").as_int64() > 0, c.refreshEnded) << out;
    for (const char* key : {"first_step_ms", "longest_step_ms", "cpu_s"}) EXPECT_GE(line.at(key).as_double(), 0.0) << key;
    EXPECT_EQ(line.at("frames_drawn").as_int64(), 0) << "a run that only syncs draws nothing";
    for (const char* key : {"step_ms_p50", "step_ms_p95", "step_ms_p99"}) {
      // The percentiles may be null, and as_double throws on a null, so the null test has to come
      // first.
      EXPECT_TRUE(line.at(key).is_null() || line.at(key).as_double() >= 0) << key;
    }
    EXPECT_GT(line.at("peak_rss_mb").as_double(), 1.0) << out;
  }
}

// A secret with characters that end or split a query value reaches the host intact, and no log
// line shows it, raw or encoded.
TEST(UntilRefreshedTest, ASecretWithQuerySyntaxIsSentEncodedAndNeverLogged) {
  // Sent unencoded, '#' would cut the query off and '&' would begin another api_key parameter. The
  // host would then see a different secret, and the run would end with 2 instead of 0.
  const std::string secret = "S3cr#t&api_key=x+y %z";
  contenthost::HostSettings keys;
  keys.apiKey = "key_abcde";
  keys.apiSecret = secret;
  contenthost::ContentHost host(keys);
  host.SetCatalogue(OneVideo());
  host.Start();
  testing::TempDir dir;
  WriteSettings(dir / "settings.json", host.address(), secret);
  engine::LogCapture log;
  EXPECT_EQ(RunVitrina({"--headless", "--until-refreshed", "--data-dir", dir.path().string(), "--frames", "600"}), 0);
  // Shows that the request lines were captured; otherwise the checks for absent text would pass on
  // an empty log.
  ASSERT_TRUE(log.Contains("/Rubric/List.json"));
  for (const char* form : {"S3cr#t", "S3cr%23t", "t&api_key", "x+y"}) EXPECT_FALSE(log.Contains(form)) << form;
  engine::Log::Error("after the run: " + secret);
  EXPECT_TRUE(log.Contains(secret)) << "the mask ends with the run";
}

}  // namespace
}  // namespace vitrina
