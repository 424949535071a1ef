#include <gtest/gtest.h>

#include <sys/stat.h>

#include <boost/json.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "VitrinaApp.h"
#include "content-host/ContentHost.h"
#include "platform/engine/Log.h"
#include "support/FileContents.h"
#include "support/MediaHost.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

constexpr const char* kKey = "key_abcde";
constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";

// The rubric shown beside live channels (59215, the first in the bar) of 3 videos and "Noticias"
// (59281) of 4, every video playing the host's 20-second MP4.
contenthost::Catalogue TwoCategories() {
  contenthost::Catalogue catalogue;
  const std::vector<std::pair<std::string, std::string>> categories = {{"59281", "Noticias"}, {"59215", "Destacados"}};
  const std::vector<int> sizes = {4, 3};
  int next = 1000;
  for (std::size_t c = 0; c < categories.size(); ++c) {
    contenthost::CatalogueCategory category;
    category.id = categories[c].first;
    category.label = categories[c].second;
    category.order = std::to_string(c + 1);
    category.updated = "2024-03-01 12:00:00";
    catalogue.PutCategory(category);
    for (int n = 0; n < sizes[c]; ++n) {
      contenthost::CatalogueItem item;
      item.id = std::to_string(next++);
      item.label = categories[c].second + " " + std::to_string(n + 1);
      item.updated = "2024-03-01 12:00:00";
      item.versions = {"/media/video.mp4", "/media/video.mp4", "/media/video.mp4"};
      item.covers = {"/grey/800x452/" + item.id + ".jpg"};
      catalogue.AddItem(category.id, item);
    }
  }
  return catalogue;
}

// The elements of a dump that are active, by their own name (the last part of their path).
class Dump {
 public:
  explicit Dump(const std::filesystem::path& file) {
    const boost::json::value dump = boost::json::parse(testing::ReadFile(file));
    for (const boost::json::value& v : dump.at("elements").as_array()) {
      const boost::json::object& e = v.as_object();
      const std::string path(e.at("path").as_string());
      all_.push_back(e);
      names_.push_back(path.substr(path.find_last_of('/') + 1));
      paths_.push_back(path);
    }
  }
  const boost::json::object* Find(const std::string& name) const {
    for (std::size_t i = 0; i < all_.size(); ++i) {
      if (names_[i] == name) return &all_[i];
    }
    return nullptr;
  }
  bool Visible(const std::string& name) const {
    const boost::json::object* e = Find(name);
    return e != nullptr && e->at("visible").as_bool();
  }
  std::string Text(const std::string& name) const {
    const boost::json::object* e = Find(name);
    return e != nullptr && e->contains("text") ? std::string(e->at("text").as_string()) : "";
  }
  std::int64_t Param(const std::string& name, const std::string& parameter) const {
    const boost::json::value& v = Find(name)->at("params").at(parameter);
    return v.is_bool() ? v.as_bool() : v.as_int64();
  }
  // The titles of the visible cells under `container`, by cell name order in the dump.
  std::vector<std::string> CellTitles(const std::string& container) const {
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < all_.size(); ++i) {
      if (paths_[i].find("/" + container + "/") == std::string::npos || names_[i] != "Title") continue;
      if (all_[i].at("visible").as_bool() && all_[i].contains("text")) titles.emplace_back(all_[i].at("text").as_string());
    }
    return titles;
  }

 private:
  std::vector<boost::json::object> all_;
  std::vector<std::string> names_;
  std::vector<std::string> paths_;
};

class PlayerScreenTest : public ::testing::Test {
 protected:
  PlayerScreenTest() {
    contenthost::HostSettings settings = testing::MediaHostSettings();
    settings.apiKey = kKey;
    settings.apiSecret = kSecret;
    host = std::make_unique<contenthost::ContentHost>(settings);
    host->SetCatalogue(TwoCategories());
    host->Start();
    // Six groups of 5, 5, 9, 3, 8 and 5 channels, each the host's live playlist.
    std::string table = "{\"groups\": [";
    const std::vector<int> sizes = {5, 5, 9, 3, 8, 5};
    for (std::size_t g = 0; g < sizes.size(); ++g) {
      table += g > 0 ? ", [" : "[";
      for (int c = 0; c < sizes[g]; ++c) {
        const std::string n = std::to_string(g) + "-" + std::to_string(c);
        table += (c > 0 ? ", " : "") + std::string("{\"name\": \"Canal ") + n + "\", \"url\": \"" + host->address() +
                 "/media/live.m3u8?service_id=1&credits=1&source=" + n + "\", \"image\": \"" + host->address() +
                 "/covers/grey/400x226/" + std::to_string(g) + std::to_string(c) + ".jpg\"}";
      }
      table += "]";
    }
    testing::WriteFile(dir / "channels.json", table + "]}");
    const std::filesystem::path file = dir / "settings.json";
    testing::WriteFile(file, R"({"content_host": ")" + host->address() + R"(", "content_api_key": ")" + kKey +
                                 R"(", "content_api_secret": ")" + kSecret + R"(", "channels_file": ")" +
                                 (dir / "channels.json").string() + R"("})");
    ::chmod(file.c_str(), 0600);
  }

  // Runs the app headless on a 1080 x 1920 screen through `script`; its status.
  int Run(const std::string& script) {
    const std::filesystem::path file = dir / "script.txt";
    testing::WriteFile(file, script);
    return RunVitrina({"--headless", "--data-dir", (dir / "data").string(), "--settings", (dir / "settings.json").string(),
                       "--script", file.string(), "--frames", "6000"});
  }
  std::string DumpPath(const std::string& name) const { return (dir / name).string(); }

  testing::TempDir dir;
  std::unique_ptr<contenthost::ContentHost> host;
};

TEST_F(PlayerScreenTest, ATappedCellOpensThePlayerWhichBecomesReadyAndPlays) {
  const std::string script = "wait-until-refreshed\nwait 30\ntap-name \"Cell 1\"\nwait 240\ndump " + DumpPath("ready.json") +
                             "\ntap-name PlayButton\nwait 150\ndump " + DumpPath("playing.json") + "\n";
  ASSERT_EQ(Run(script), 0);

  const Dump ready(dir / "ready.json");
  EXPECT_EQ(ready.Text("VideoTitle"), "Destacados 2");
  EXPECT_EQ(ready.Param("PlayerArea", "state"), 1);
  EXPECT_EQ(ready.Param("PlayerArea", "fullscreen"), 0);
  EXPECT_TRUE(ready.Visible("PlayButton"));
  EXPECT_FALSE(ready.Visible("Spinner"));
  EXPECT_EQ(ready.Text("Duration"), "00:20");
  EXPECT_EQ(ready.Text("ElapsedTime"), "00:00");
  for (const char* shown : {"TimeBar", "FullscreenButton", "CastButton"}) EXPECT_TRUE(ready.Visible(shown)) << shown;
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
  EXPECT_FALSE(group.Visible("Group 0"));
  EXPECT_EQ(group.CellTitles("Card 0"), std::vector<std::string>{"Canal 3-0"});
  EXPECT_EQ(group.CellTitles("Card 1"), std::vector<std::string>{"Canal 3-1"});

  const Dump ready(dir / "ready.json");
  EXPECT_EQ(ready.Text("VideoTitle"), "Canal 3-0");
  EXPECT_EQ(ready.Param("PlayerArea", "state"), 1);
  for (const char* hidden : {"TimeBar", "ElapsedTime", "Duration", "TimeBarBackground"}) EXPECT_FALSE(ready.Visible(hidden)) << hidden;
  EXPECT_TRUE(ready.Visible("FullscreenButton"));
  EXPECT_EQ(ready.CellTitles("RelatedList"), (std::vector<std::string>{"Destacados 1", "Destacados 2", "Destacados 3"}));

  const Dump playing(dir / "playing.json");
  EXPECT_EQ(playing.Param("PlayerArea", "state"), 2);
  EXPECT_FALSE(playing.Visible("TimeBar"));
}

}  // namespace
}  // namespace vitrina
