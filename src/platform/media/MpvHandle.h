#pragma once

#include <mpv/client.h>

#include <string>
#include <utility>
#include <vector>

namespace vitrina::media {

// Owns one mpv core. The destructor waits for the core to end cleanly (mpv_terminate_destroy);
// a render context made on the core must be freed before it.
class MpvHandle {
 public:
  using Options = std::vector<std::pair<std::string, std::string>>;

  // Creates a core, sets `options` before initialising it, and initialises it. The first core
  // fixes the process's mmap threshold, so that memory stays flat from one play to the next.
  // Throws std::runtime_error naming the option or step that failed.
  explicit MpvHandle(const Options& options);
  ~MpvHandle();
  MpvHandle(const MpvHandle&) = delete;
  MpvHandle& operator=(const MpvHandle&) = delete;

  mpv_handle* get() const { return handle_; }

 private:
  mpv_handle* handle_ = nullptr;
};

}  // namespace vitrina::media
