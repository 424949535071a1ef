#pragma once

#include <filesystem>
#include <string>

namespace vitrina::os {

// The app's persistent data folder (catalogue database, preferences, credentials).
// The app registers one as a runtime service: runtime.SetService(std::make_shared<os::DataFolder>(path)).
class DataFolder {
 public:
  // The outcome of Ensure: `error` is empty on success, otherwise a text naming the folder.
  struct EnsureResult {
    std::string error;
    bool ok() const { return error.empty(); }
  };

  explicit DataFolder(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }

  // The user's XDG data folder + "/vitrina": $XDG_DATA_HOME when set to an absolute path, else
  // $HOME/.local/share. With neither available, a "vitrina" folder under the working folder.
  static std::filesystem::path DefaultPath();

  // Makes sure `path` exists as a folder. A folder it creates gets mode 0700 (missing parents get
  // the usual mode); an existing folder is left as it is. Never throws: any failure (a file in
  // the way, no permission, a read-only file system) comes back as the result's error.
  static EnsureResult Ensure(const std::filesystem::path& path);

 private:
  std::filesystem::path path_;
};

}  // namespace vitrina::os
