#pragma once

#include <sys/resource.h>

namespace vitrina::testing {

// While it lives, the process cannot open another file descriptor: the soft RLIMIT_NOFILE is
// lowered to the lowest free one, so open, mkstemp and socket fail with EMFILE, even for root.
// Makes a durable write fail without touching the files involved. Single-threaded tests only.
class NoFreeFileDescriptors {
 public:
  NoFreeFileDescriptors();
  ~NoFreeFileDescriptors();
  NoFreeFileDescriptors(const NoFreeFileDescriptors&) = delete;
  NoFreeFileDescriptors& operator=(const NoFreeFileDescriptors&) = delete;

 private:
  rlimit saved_{};
};

}  // namespace vitrina::testing
