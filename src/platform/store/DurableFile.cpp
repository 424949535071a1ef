/*
 * Reads whole files, replaces them in one step and looks after the copies and temporary files left
 * beside them. Replace writes and syncs a temporary file before renaming it, while KeepAside
 * renames a bad file to a numbered name. RemoveLeftovers and PruneDamagedCopies later recognise
 * those files by name alone, so the naming patterns bind the functions together. Failures come
 * back as texts built from errno, with an empty text for success.
 */
#include "platform/store/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/os/FileDescriptor.h"

namespace vitrina::store {

namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

// Syncs the folder that holds `file`, so that a rename or creation in it is durable.
std::string SyncFolderOf(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  // A bare file name has an empty parent path, which open would reject; its folder is the current
  // one.
  if (folder.empty()) folder = ".";
  os::FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return Describe("cannot open the folder", folder, errno);
  if (::fsync(fd.get()) != 0) return Describe("cannot sync the folder", folder, errno);
  return {};
}

std::string WriteAll(int fd, std::string_view contents, const std::filesystem::path& path) {
  // write may take fewer bytes than asked, so the loop drops what was taken and offers the rest:
  // if 4096 of 10000 go out, 5904 remain. A signal before any byte is written just means another
  // try.
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Describe("cannot write", path, errno);
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// Replace builds its names from this mark and IsLeftover searches for it; a change to the pattern
// must reach both.
constexpr std::string_view kTemporaryMark = ".tmp";
constexpr std::size_t kTemporaryRandom = 6;  // mkstemp's XXXXXX

bool IsLeftover(const std::string& name) {
  if (name.size() > kTemporaryMark.size() && name.ends_with(kTemporaryMark)) return true;
  // Here 4 + 1 + 6 = 11. For "preferences.json.tmp-Ab12Cd", 27 characters long, the comparison
  // starts at 16 and finds ".tmp-". The six characters after it are not examined.
  const std::size_t suffix = kTemporaryMark.size() + 1 + kTemporaryRandom;
  return name.size() > suffix && name.compare(name.size() - suffix, kTemporaryMark.size() + 1, ".tmp-") == 0;
}

}  // namespace

DurableFile::ReadResult DurableFile::Read(const std::filesystem::path& file) {
  ReadResult result;
  os::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    // The result starts out as Missing, so an absent file needs no more than this return and
    // carries no error.
    if (errno == ENOENT) return result;
    result.status = ReadResult::Status::Failed;
    result.error = Describe("cannot open", file, errno);
    return result;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      result.status = ReadResult::Status::Failed;
      result.error = Describe("cannot read", file, errno);
      // Drops the part already read, so that a failed read does not hand out half a file.
      result.contents.clear();
      return result;
    }
    result.contents.append(buffer, static_cast<std::size_t>(got));
  }
  // An empty file ends up here too, as Read with empty contents, and so stays distinct from a
  // missing one.
  result.status = ReadResult::Status::Read;
  return result;
}

std::string DurableFile::Replace(const std::filesystem::path& file, std::string_view contents) {
  // The temporary file sits in the same folder because rename cannot cross file systems.
  std::string name = file.string() + std::string(kTemporaryMark) + "-XXXXXX";
  os::FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
  // Must follow mkostemp, which writes the chosen characters over the X's in `name`.
  const std::filesystem::path temporary = name;
  if (!fd.valid()) return Describe("cannot create", temporary, errno);

  std::string error = WriteAll(fd.get(), contents, temporary);
  if (error.empty() && ::fchmod(fd.get(), 0600) != 0) error = Describe("cannot set the mode of", temporary, errno);
  // The contents must reach the disk before the rename does; otherwise a power loss could leave
  // the final name on an incomplete file. Each step runs only while `error` is empty, so the first
  // failure is the one reported.
  if (error.empty() && ::fsync(fd.get()) != 0) error = Describe("cannot sync", temporary, errno);
  if (error.empty() && !fd.Close()) error = Describe("cannot close", temporary, errno);
  if (error.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) {
    error = Describe("cannot replace", file, errno);
  }
  if (!error.empty()) {
    ::unlink(temporary.c_str());
    return error;
  }
  return SyncFolderOf(file);
}

int DurableFile::RemoveLeftovers(const std::filesystem::path& folder, std::string& error) {
  int removed = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::filesystem::path& path = entry.path();
    if (!IsLeftover(path.filename().string()) || !entry.is_regular_file(ec)) continue;
    if (::unlink(path.c_str()) == 0) {
      ++removed;
    } else if (error.empty()) {
      // A failure does not stop the sweep. `error` is not cleared at the start, so the caller
      // should pass it in empty.
      error = Describe("cannot remove the leftover", path, errno);
    }
  }
  return removed;
}

int DurableFile::PruneDamagedCopies(const std::filesystem::path& file, std::size_t keep) {
  const std::string prefix = file.filename().string() + ".damaged-";
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> copies;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || name.size() == prefix.size() || !entry.is_regular_file(ec)) continue;
    // Digits alone may follow the prefix, so "x.db.damaged-1-wal" is not counted as a copy; it
    // goes when "x.db.damaged-1" does.
    if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
      continue;
    }
    const auto modified = entry.last_write_time(ec);
    if (!ec) copies.emplace_back(modified, entry.path());
  }
  if (copies.size() <= keep) return 0;
  // Sorted by time because the numbers do not show age: once "damaged-1" is pruned, KeepAside can
  // hand that name out again. With five copies and `keep` 2, the entries at 2, 3 and 4 go.
  std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  int removed = 0;
  for (std::size_t i = keep; i < copies.size(); ++i) {
    const std::filesystem::path& copy = copies[i].second;
    if (std::filesystem::remove(copy, ec) && !ec) {
      ++removed;
      engine::Log::Info("removed the old damaged copy " + copy.string());
      // A database copy's log files go with it.
      for (const char* suffix : {"-journal", "-wal", "-shm"}) std::filesystem::remove(copy.string() + suffix, ec);
    } else {
      engine::Log::Error("cannot remove the old damaged copy " + copy.string() + ": " + ec.message());
    }
  }
  return removed;
}

std::filesystem::path DurableFile::KeepAside(const std::filesystem::path& file, std::string& error) {
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = file;
    aside += ".damaged-" + std::to_string(n);
    std::error_code ec;
    // rename would silently overwrite an existing file, so a name is used only when it is known to
    // be absent; a status that cannot be read counts as taken.
    if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found) continue;
    if (::rename(file.c_str(), aside.c_str()) != 0) {
      error = Describe("cannot move aside", file, errno);
      return {};
    }
    error = SyncFolderOf(file);
    return aside;
  }
  error = "cannot move aside " + file.string() + ": too many damaged copies beside it";
  return {};
}

}  // namespace vitrina::store
