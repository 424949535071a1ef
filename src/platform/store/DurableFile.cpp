#include "platform/store/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/os/FileDescriptor.h"

namespace vitrina::store {

namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

// Syncs the folder that holds `file`, so that a rename or creation in it is durable.
std::string SyncFolderOf(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  os::FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return Describe("cannot open the folder", folder, errno);
  if (::fsync(fd.get()) != 0) return Describe("cannot sync the folder", folder, errno);
  return {};
}

std::string WriteAll(int fd, std::string_view contents, const std::filesystem::path& path) {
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

}  // namespace

DurableFile::ReadResult DurableFile::Read(const std::filesystem::path& file) {
  ReadResult result;
  os::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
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
      result.contents.clear();
      return result;
    }
    result.contents.append(buffer, static_cast<std::size_t>(got));
  }
  result.status = ReadResult::Status::Read;
  return result;
}

std::string DurableFile::Replace(const std::filesystem::path& file, std::string_view contents) {
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  os::FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (!fd.valid()) return Describe("cannot create", temporary, errno);

  std::string error = WriteAll(fd.get(), contents, temporary);
  if (error.empty() && ::fchmod(fd.get(), 0600) != 0) error = Describe("cannot set the mode of", temporary, errno);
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

std::filesystem::path DurableFile::KeepAside(const std::filesystem::path& file, std::string& error) {
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = file;
    aside += ".damaged-" + std::to_string(n);
    std::error_code ec;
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
