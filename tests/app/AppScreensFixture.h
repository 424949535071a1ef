#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <boost/json.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "VitrinaApp.h"
#include "content-host/ContentHost.h"
#include "content-host/HostSettings.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina::testing {

// A category of a test catalogue: its id, its label and how many videos it lists.
struct TestCategory {
  std::string id;
  std::string label;
  int videos = 0;
};

// A catalogue of `categories` in list order, ordered 1, 2, ... Video n of a category is titled
// "<label> <n>" (from 1); ids run from 1000 across the whole catalogue; each video has the
// addresses `versions(id)` and the one cover `cover(id)`.
inline contenthost::Catalogue MakeCatalogue(const std::vector<TestCategory>& categories,
                                            const std::function<std::vector<std::string>(const std::string&)>& versions,
                                            const std::function<std::string(const std::string&)>& cover) {
  contenthost::Catalogue catalogue;
  int next = 1000;
  for (std::size_t c = 0; c < categories.size(); ++c) {
    contenthost::CatalogueCategory category;
    category.id = categories[c].id;
    category.label = categories[c].label;
    category.order = std::to_string(c + 1);
    category.updated = "2024-03-01 12:00:00";
    catalogue.PutCategory(category);
    for (int n = 0; n < categories[c].videos; ++n) {
      contenthost::CatalogueItem item;
      item.id = std::to_string(next++);
      item.label = categories[c].label + " " + std::to_string(n + 1);
      item.updated = "2024-03-01 12:00:00";
      item.versions = versions(item.id);
      item.covers = {cover(item.id)};
      catalogue.AddItem(category.id, item);
    }
  }
  return catalogue;
}

// The elements of a `dump` file, in drawing order, looked up by their own name (the last part of
// their path); a name that several elements share finds the first one.
class Dump {
 public:
  explicit Dump(const std::filesystem::path& file) {
    const boost::json::value parsed = boost::json::parse(ReadFile(file));
    for (const boost::json::value& v : parsed.at("elements").as_array()) {
      const boost::json::object& e = v.as_object();
      const std::string path(e.at("path").as_string());
      all_.push_back(e);
      paths_.push_back(path);
      names_.push_back(path.substr(path.find_last_of('/') + 1));
    }
  }

  // The first element named `name`, or null.
  const boost::json::object* Find(const std::string& name) const {
    for (std::size_t i = 0; i < all_.size(); ++i) {
      if (names_[i] == name) return &all_[i];
    }
    return nullptr;
  }
  // The first element named `name`; throws when there is none.
  const boost::json::object& One(const std::string& name) const {
    const boost::json::object* e = Find(name);
    if (e == nullptr) throw std::runtime_error("no element " + name);
    return *e;
  }
  std::vector<boost::json::object> All(const std::string& name) const {
    std::vector<boost::json::object> found;
    for (std::size_t i = 0; i < all_.size(); ++i) {
      if (names_[i] == name) found.push_back(all_[i]);
    }
    return found;
  }
  bool Has(const std::string& name) const { return Find(name) != nullptr; }
  bool Visible(const std::string& name) const {
    const boost::json::object* e = Find(name);
    return e != nullptr && e->at("visible").as_bool();
  }
  // The element's text, empty when it has none (or there is no such element).
  std::string Text(const std::string& name) const {
    const boost::json::object* e = Find(name);
    return e != nullptr && e->contains("text") ? std::string(e->at("text").as_string()) : "";
  }
  // A parameter of the element's state machine, a bool read as 0 or 1.
  std::int64_t Param(const std::string& name, const std::string& parameter) const {
    const boost::json::value& v = One(name).at("params").at(parameter);
    return v.is_bool() ? v.as_bool() : v.as_int64();
  }
  // The texts of the elements named `child` whose path contains `parentPathPart`, in order.
  std::vector<std::string> TextsUnder(const std::string& parentPathPart, const std::string& child) const {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < all_.size(); ++i) {
      if (paths_[i].find(parentPathPart) == std::string::npos || names_[i] != child || !all_[i].contains("text")) continue;
      texts.emplace_back(all_[i].at("text").as_string());
    }
    return texts;
  }
  // The titles of the visible cells under the element named `container`, in drawing order.
  std::vector<std::string> CellTitles(const std::string& container) const {
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < all_.size(); ++i) {
      if (paths_[i].find("/" + container + "/") == std::string::npos || names_[i] != "Title") continue;
      if (all_[i].at("visible").as_bool() && all_[i].contains("text")) titles.emplace_back(all_[i].at("text").as_string());
    }
    return titles;
  }
  const std::vector<boost::json::object>& all() const { return all_; }

 private:
  std::vector<boost::json::object> all_;
  std::vector<std::string> paths_;
  std::vector<std::string> names_;
};

// The whole app run headless on a 1080 x 1920 screen through a --script, against a local content
// host, with its data folder, settings file and dumps in a temporary folder.
class AppScreensTest : public ::testing::Test {
 protected:
  static constexpr const char* kContentKey = "key_abcde";
  static constexpr const char* kContentSecret = "0123456789abcdef0123456789abcdef";

  // Starts the content host serving `catalogue` with the test's API keys set on `settings`, and
  // writes the settings file for it.
  void StartContentHost(contenthost::Catalogue catalogue, contenthost::HostSettings settings = {}) {
    settings.apiKey = kContentKey;
    settings.apiSecret = kContentSecret;
    host = std::make_unique<contenthost::ContentHost>(settings);
    host->SetCatalogue(std::move(catalogue));
    host->Start();
    WriteSettings();
  }

  // Writes the owner-only settings file: the content host's keys (once it runs) and `extra`.
  void WriteSettings(const std::map<std::string, std::string>& extra = {}) {
    boost::json::object settings;
    if (host) {
      settings["content_host"] = host->address();
      settings["content_api_key"] = kContentKey;
      settings["content_api_secret"] = kContentSecret;
    }
    for (const auto& [key, value] : extra) settings[key] = value;
    const std::filesystem::path file = SettingsPath();
    WriteFile(file, boost::json::serialize(settings));
    ::chmod(file.c_str(), 0600);
  }

  // Runs the app through `script` for `frames` frames at most; its exit status.
  int Run(const std::string& script, int frames = 3000, const std::vector<std::string>& extraArgs = {}) {
    const std::filesystem::path file = dir / "script.txt";
    WriteFile(file, script);
    std::vector<std::string> args = {"--headless", "--data-dir", DataPath().string(), "--settings", SettingsPath().string(),
                                     "--script", file.string(), "--frames", std::to_string(frames)};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    return RunVitrina(args);
  }

  // Writes dir/"channels.json", a channel table of six groups of 5, 5, 9, 3, 8 and 5 channels of
  // the content host (which must run): channel C of group G is "Canal G-C", its stream the
  // host's `stream(G, C)` (a path from the host's root), its picture a cover of the host.
  // Returns the file's path.
  std::string WriteChannelTable(const std::function<std::string(int group, int channel)>& stream) {
    std::string table = "{\"groups\": [";
    const std::vector<int> sizes = {5, 5, 9, 3, 8, 5};
    for (std::size_t g = 0; g < sizes.size(); ++g) {
      table += g > 0 ? ", [" : "[";
      for (int c = 0; c < sizes[g]; ++c) {
        const int group = static_cast<int>(g);
        table += (c > 0 ? ", " : "") + std::string("{\"name\": \"Canal ") + std::to_string(g) + "-" + std::to_string(c) +
                 "\", \"url\": \"" + host->address() + stream(group, c) + "\", \"image\": \"" + host->address() +
                 "/covers/grey/400x226/" + std::to_string(g) + std::to_string(c) + ".jpg\"}";
      }
      table += "]";
    }
    WriteFile(dir / "channels.json", table + "]}");
    return (dir / "channels.json").string();
  }

  std::string DumpPath(const std::string& name) const { return (dir / name).string(); }
  std::filesystem::path DataPath() const { return dir / "data"; }
  std::filesystem::path SettingsPath() const { return dir / "settings.json"; }

  TempDir dir;
  std::unique_ptr<contenthost::ContentHost> host;
};

}  // namespace vitrina::testing
