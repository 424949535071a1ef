/*
 * Runs the app from its command line against a local content host and checks the exit status, the
 * stored catalogue and the log. Each run gets a temporary data folder whose settings file names
 * the host and the credentials, so success or failure depends on whether the secret matches the
 * host's.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "VitrinaApp.h"
#include "catalogue/SQLManager.h"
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
  // The category id given to AddItem below must be the one stored here, since it is what ties the
  // video to the category.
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
  item.versions = {"/v0", "/v1", "/v2"};
  item.covers = {"/grey/800x452/1001.jpg"};
  catalogue.AddItem("59281", item);
  return catalogue;
}

// The values are pasted into the JSON without escaping, so neither may hold a quote or a
// backslash. Mode 0600 leaves the file, which holds the secret, to its owner alone.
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

  // A matching secret gives status 0 and one video, a wrong one status 2 and none.
  struct Case {
    const char* secret;
    int status;
    int videos;
  };
  for (const Case& c : {Case{"0123456789abcdef0123456789abcdef", 0, 1}, Case{"not-the-secret", 2, 0}}) {
    SCOPED_TRACE(c.secret);
    testing::TempDir dir;
    const std::filesystem::path settings = dir / "settings.json";
    WriteSettings(settings, host.address(), c.secret);
    EXPECT_EQ(RunVitrina({"--headless", "--until-refreshed", "--data-dir", dir.path().string(), "--frames", "600"}),
              c.status);
    // Opened after the run has returned. The count also needs the Video table to exist after a
    // failed refresh, with no rows in it.
    store::Database catalogue(dir / SQLManager::kFileName);
    EXPECT_EQ(catalogue.ExecuteScalar<int>("SELECT count(*) FROM \"Video\""), c.videos);
  }
}

// A secret with characters that end or split a query value reaches the host intact, and no log
// line shows it, raw or encoded.
TEST(UntilRefreshedTest, ASecretWithQuerySyntaxIsSentEncodedAndNeverLogged) {
  // Unencoded, # would end the query, & would start another parameter and + could be read as a
  // space.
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
  // Proves that the request's address was logged, without which the absences checked next would
  // mean nothing.
  ASSERT_TRUE(log.Contains("/Rubric/List.json"));
  for (const char* form : {"S3cr#t", "S3cr%23t", "t&api_key", "x+y"}) EXPECT_FALSE(log.Contains(form)) << form;
  engine::Log::Error("after the run: " + secret);
  EXPECT_TRUE(log.Contains(secret)) << "the mask ends with the run";
}

}  // namespace
}  // namespace vitrina
