/*
 * Chooses where the app's data lives and creates that folder on demand. DefaultPath only computes
 * a path from the environment; Ensure does the file system work and turns each failure into a
 * text.
 */
#include "platform/os/DataFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace vitrina::os {

namespace {

std::string Failure(const std::filesystem::path& path, const std::string& reason) {
  return "cannot use the data folder " + path.string() + ": " + reason;
}

}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative value is passed over like an unset one.
  if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "vitrina";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local" / "share" / "vitrina";
  return std::filesystem::path("vitrina");
}

DataFolder::EnsureResult DataFolder::Ensure(const std::filesystem::path& given) {
  if (given.empty()) return {Failure(given, "no folder given")};
  std::filesystem::path path = given.lexically_normal();
  // A trailing slash leaves an empty last name: "/a/b/" becomes "/a/b", so that parent_path()
  // below gives "/a". The root "/" stays as it is.
  if (path.filename().empty() && path.has_relative_path()) path = path.parent_path();
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) return {};
  if (std::filesystem::exists(status)) return {Failure(path, "it exists and is not a folder")};

  const std::filesystem::path parent = path.parent_path();
  if (!parent.empty()) {
    std::filesystem::create_directories(parent, ec);
    if (ec) return {Failure(path, ec.message())};
  }
  // mkdir makes one level only, which is why the parents come first.
  if (::mkdir(path.c_str(), 0700) != 0) {
    const int error = errno;
    // Another process may have made the folder since the check above, which counts as success.
    // errno was saved first because is_directory may change it.
    if (error == EEXIST && std::filesystem::is_directory(path, ec)) return {};
    return {Failure(path, std::strerror(error))};
  }
  // The process umask may have taken bits away; the folder is meant to be exactly 0700.
  if (::chmod(path.c_str(), 0700) != 0) return {Failure(path, std::strerror(errno))};
  return {};
}

}  // namespace vitrina::os
