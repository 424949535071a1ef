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
#include "platform/store/Database.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

// The executable's start-up, run as `vitrina --headless --until-refreshed` on the real clock.
TEST(UntilRefreshedTest, TheAppStopsOnceTheStartUpRefreshEndsAndTellsHowItEnded) {
  contenthost::HostSettings keys;
  keys.apiKey = "key_abcde";
  keys.apiSecret = "0123456789abcdef0123456789abcdef";
  contenthost::ContentHost host(keys);
  host.SetCatalogue([] {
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
  }());
  host.Start();

  struct Case {
    const char* secret;
    int status;
    int videos;
  };
  for (const Case& c : {Case{"0123456789abcdef0123456789abcdef", 0, 1}, Case{"not-the-secret", 2, 0}}) {
    SCOPED_TRACE(c.secret);
    testing::TempDir dir;
    const std::filesystem::path settings = dir / "settings.json";
    testing::WriteFile(settings, R"({"content_host": ")" + host.address() +
                                     R"(", "content_api_key": "key_abcde", "content_api_secret": ")" + c.secret +
                                     R"("})");
    ::chmod(settings.c_str(), 0600);
    EXPECT_EQ(RunVitrina({"--headless", "--until-refreshed", "--data-dir", dir.path().string(), "--frames", "600"}),
              c.status);
    store::Database catalogue(dir / SQLManager::kFileName);
    EXPECT_EQ(catalogue.ExecuteScalar<int>("SELECT count(*) FROM \"Video\""), c.videos);
  }
}

}  // namespace
}  // namespace vitrina
