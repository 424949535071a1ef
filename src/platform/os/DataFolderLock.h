#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/os/FileDescriptor.h"

namespace vitrina::os {

// The exclusive hold of one process on a data folder: the lock file kFileName inside it, holding
// the process id, kept open with an flock(2) exclusive lock for as long as the object lives. The
// kernel drops the lock with the last descriptor, so a process that dies (even by kill -9) leaves
// no stale lock; the file itself stays and is reused. The app takes it before it opens any store.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "vitrina.lock";

  // Takes the lock of `folder`, which must exist. Null when it cannot: `error` is then
  // "the data folder F is in use by another Vitrina (process N)" when another holds it, or a text
  // naming the lock file and the system's reason.
  static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string& error);

  const std::filesystem::path& file() const { return file_; }

 private:
  DataFolderLock(std::filesystem::path file, FileDescriptor fd) : file_(std::move(file)), fd_(std::move(fd)) {}

  std::filesystem::path file_;
  FileDescriptor fd_;
};

}  // namespace vitrina::os
