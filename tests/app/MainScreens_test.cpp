#include <gtest/gtest.h>

#include <sys/stat.h>

#include <boost/json.hpp>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "VitrinaApp.h"
#include "content-host/ContentHost.h"
#include "content-host/HostSettings.h"
#include "platform/engine/Log.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

constexpr const char* kKey = "key_abcde";
constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";

// Three white-listed categories of 12, 6 and 9 videos, each with three versions and an 800 x 452 cover.
contenthost::Catalogue ThreeCategories() {
  contenthost::Catalogue catalogue;
  const std::vector<std::pair<std::string, std::string>> categories = {{"59281", "Noticias"}, {"59251", "Deportes"}, {"59227", "Cine"}};
  const std::vector<int> sizes = {12, 6, 9};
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
      item.versions = {"/v/" + item.id + "/low.mp4", "/v/" + item.id + "/mid.mp4", "/v/" + item.id + ".mp4"};
      item.covers = {"/covers/grey/800x452/" + item.id + ".jpg"};
      catalogue.AddItem(category.id, item);
    }
  }
  return catalogue;
}

// The elements of a dump by their own name (the last part of their path), in drawing order.
class Dump {
 public:
  explicit Dump(const std::filesystem::path& file) {
    const boost::json::value parsed = boost::json::parse(testing::ReadFile(file));
    for (const boost::json::value& v : parsed.at("elements").as_array()) {
      const boost::json::object& e = v.as_object();
      const std::string path(e.at("path").as_string());
      const std::string name = path.substr(path.find_last_of('/') + 1);
      byName_[name].push_back(e);
      all_.push_back(e);
    }
  }
  const boost::json::object& One(const std::string& name) const {
    const auto it = byName_.find(name);
    if (it == byName_.end() || it->second.empty()) throw std::runtime_error("no element " + name);
    return it->second.front();
  }
  std::vector<boost::json::object> All(const std::string& name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? std::vector<boost::json::object>{} : it->second;
  }
  bool Has(const std::string& name) const { return byName_.count(name) > 0; }
  bool Visible(const std::string& name) const { return Has(name) && One(name).at("visible").as_bool(); }
  // The texts of the labels under elements named `parent` (their "Label" children), in order.
  std::vector<std::string> TextsUnder(const std::string& parentPathPart, const std::string& child) const {
    std::vector<std::string> texts;
    for (const boost::json::object& e : all_) {
      const std::string path(e.at("path").as_string());
      if (path.find(parentPathPart) == std::string::npos || !path.ends_with("/" + child) || !e.contains("text")) continue;
      texts.emplace_back(e.at("text").as_string());
    }
    return texts;
  }
  const std::vector<boost::json::object>& all() const { return all_; }

 private:
  std::map<std::string, std::vector<boost::json::object>> byName_;
  std::vector<boost::json::object> all_;
};

class MainScreensTest : public ::testing::Test {
 protected:
  MainScreensTest() {
    contenthost::HostSettings keys;
    keys.apiKey = kKey;
    keys.apiSecret = kSecret;
    host = std::make_unique<contenthost::ContentHost>(keys);
    host->SetCatalogue(ThreeCategories());
    host->Start();
    const std::filesystem::path settings = dir / "settings.json";
    testing::WriteFile(settings, R"({"content_host": ")" + host->address() + R"(", "content_api_key": ")" + kKey +
                                     R"(", "content_api_secret": ")" + kSecret + R"("})");
    ::chmod(settings.c_str(), 0600);
  }

  // Runs the app headless on a 1080 x 1920 screen through `script`; its status.
  int Run(const std::string& script) {
    const std::filesystem::path file = dir / "script.txt";
    testing::WriteFile(file, script);
    return RunVitrina({"--headless", "--data-dir", (dir / "data").string(), "--settings", (dir / "settings.json").string(),
                       "--script", file.string(), "--frames", "3000"});
  }
  std::string DumpPath(const std::string& name) const { return (dir / name).string(); }

  testing::TempDir dir;
  std::unique_ptr<contenthost::ContentHost> host;
};

TEST_F(MainScreensTest, TheRefreshedCatalogueFillsTheBarTheDrawerAndTheListWithThumbnailsFetchedOnce) {
  engine::LogCapture log;
  ASSERT_EQ(Run("wait-until-refreshed\nwait 240\ndump " + DumpPath("refreshed.json") + "\n"), 0);
  const Dump dump(dir / "refreshed.json");
  EXPECT_EQ(dump.TextsUnder("RubricBarContent", "Label"), (std::vector<std::string>{"Cine", "Deportes", "Noticias", "TV"}));
  EXPECT_EQ(dump.TextsUnder("DrawerListContent", "Label"), (std::vector<std::string>{"Cine", "Deportes", "Noticias", "TV"}));
  const std::vector<boost::json::object> barButtons = dump.All("RubricButton");
  ASSERT_EQ(barButtons.size(), 4u);
  EXPECT_TRUE(barButtons[0].at("on").as_bool());
  EXPECT_FALSE(barButtons[1].at("on").as_bool());
  EXPECT_FALSE(dump.Visible("Cover"));
  EXPECT_TRUE(dump.Visible("Cell 0"));
  EXPECT_EQ(dump.TextsUnder("Cell 0", "Title"), std::vector<std::string>{"Cine 1"});

  // Every visible cell's thumbnail is on screen, and each address was fetched once.
  int thumbnails = 0;
  for (const boost::json::object& e : dump.All("Thumbnail")) {
    if (!e.contains("picture") || !e.at("visible").as_bool()) continue;
    const std::string path(e.at("path").as_string());
    if (path.find("/Cell ") == std::string::npos) continue;
    ++thumbnails;
    EXPECT_TRUE(e.at("picture_shown").as_bool()) << path;
    const std::string address(e.at("picture").as_string());
    const std::string picturePath = address.substr(host->address().size());
    EXPECT_EQ(host->RequestCount(picturePath), 1) << picturePath;
  }
  EXPECT_GE(thumbnails, 6);
}

TEST_F(MainScreensTest, TheDrawerChoosesARubricAndBackClosesItPopsThePlayerThenLeavesTheAppRunning) {
  // On 1080 x 1920 a layout unit is 3 pixels: the drawer's second rubric row is at 254 units down.
  const std::string script =
      "wait-until-refreshed\nwait 30\n"
      "tap-name DrawerButton\nwait 30\ndump " + DumpPath("open.json") + "\n"
      "tap 300 762\nwait 30\ndump " + DumpPath("chosen.json") + "\n"
      "tap-name DrawerButton\nwait 30\nback\nwait 30\ndump " + DumpPath("closed.json") + "\n"
      "tap-name \"Cell 1\"\nwait 30\ndump " + DumpPath("player.json") + "\n"
      "back\nwait 30\ndump " + DumpPath("back.json") + "\n"
      "back\nwait 10\ndump " + DumpPath("background.json") + "\n";
  engine::LogCapture log;
  ASSERT_EQ(Run(script), 0);

  const Dump open(dir / "open.json");
  EXPECT_TRUE(open.One("DrawerCanvas").at("params").at("navigation").as_bool());
  EXPECT_TRUE(open.Visible("Drawer"));

  const Dump chosen(dir / "chosen.json");
  EXPECT_FALSE(chosen.One("DrawerCanvas").at("params").at("navigation").as_bool());
  const std::vector<boost::json::object> bar = chosen.All("RubricButton");
  ASSERT_EQ(bar.size(), 4u);
  EXPECT_FALSE(bar[0].at("on").as_bool());
  EXPECT_TRUE(bar[1].at("on").as_bool());
  EXPECT_EQ(chosen.TextsUnder("Cell 0", "Title"), std::vector<std::string>{"Deportes 1"});

  const Dump closed(dir / "closed.json");
  EXPECT_FALSE(closed.One("DrawerCanvas").at("params").at("navigation").as_bool());
  EXPECT_TRUE(closed.Visible("Cell 0"));

  const Dump player(dir / "player.json");
  EXPECT_TRUE(player.Visible("PlayerPage"));
  EXPECT_EQ(player.One("VideoTitle").at("text").as_string(), "Deportes 2");

  const Dump back(dir / "back.json");
  EXPECT_FALSE(back.Visible("VideoTitle"));
  EXPECT_TRUE(back.Visible("Cell 0"));

  const Dump background(dir / "background.json");
  // Only the last back reached the shell.
  EXPECT_EQ(log.Count("The app moves to the background (no window to minimise); it keeps running."), 1);
  EXPECT_TRUE(background.Visible("Cell 0"));
}

TEST_F(MainScreensTest, WithoutTheHostTheStoredCatalogueShowsAtOnceUnderTheOfflineBanner) {
  ASSERT_EQ(Run("wait-until-refreshed\nwait 5\n"), 0);
  host->Stop();
  ASSERT_EQ(Run("wait 2\ndump " + DumpPath("first.json") + "\nwait-until-refreshed\nwait 5\ndump " + DumpPath("offline.json") + "\n"), 0);
  const Dump first(dir / "first.json");
  EXPECT_EQ(first.TextsUnder("RubricBarContent", "Label"), (std::vector<std::string>{"Cine", "Deportes", "Noticias", "TV"}));
  EXPECT_TRUE(first.Visible("Cell 0"));
  const Dump offline(dir / "offline.json");
  EXPECT_TRUE(offline.Visible("Cover"));
  EXPECT_EQ(offline.One("CoverText").at("text").as_string(), "Sin conexión: catálogo guardado");
  EXPECT_TRUE(offline.Visible("Cell 0"));
}

}  // namespace
}  // namespace vitrina
