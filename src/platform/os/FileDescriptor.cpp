/*
 * Closes an owned descriptor once, with -1 marking an object that owns none.
 */
#include "platform/os/FileDescriptor.h"

#include <unistd.h>

#include <utility>

namespace vitrina::os {

FileDescriptor::~FileDescriptor() { Close(); }

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool FileDescriptor::Close() {
  if (fd_ < 0) return true;
  // Cleared before the call, so that a failed close is not repeated on a number the system may
  // have reused.
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0;
}

}  // namespace vitrina::os
