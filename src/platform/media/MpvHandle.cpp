#include "platform/media/MpvHandle.h"

#include <malloc.h>

#include <mutex>
#include <stdexcept>

namespace vitrina::media {

namespace {

// Every play starts new decoder and demuxer threads, whose frame and packet buffers are large.
// glibc raises its mmap threshold each time such a buffer is freed, so later ones come from the
// arenas of those short-lived threads instead, where they stay after being freed: the process
// grows at every play. A fixed threshold (glibc's initial one) keeps large buffers mapped on
// their own and returned at free.
void KeepLargeBuffersMapped() {
  static std::once_flag once;
  std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, 128 * 1024); });
}

}  // namespace

MpvHandle::MpvHandle(const Options& options) {
  KeepLargeBuffersMapped();
  handle_ = mpv_create();
  if (handle_ == nullptr) throw std::runtime_error("mpv: the core could not be created");
  for (const auto& [name, value] : options) {
    const int status = mpv_set_option_string(handle_, name.c_str(), value.c_str());
    if (status < 0) {
      mpv_terminate_destroy(handle_);
      handle_ = nullptr;
      throw std::runtime_error("mpv: option " + name + "=" + value + ": " + mpv_error_string(status));
    }
  }
  const int status = mpv_initialize(handle_);
  if (status < 0) {
    mpv_terminate_destroy(handle_);
    handle_ = nullptr;
    throw std::runtime_error(std::string("mpv: initialisation failed: ") + mpv_error_string(status));
  }
}

MpvHandle::~MpvHandle() {
  if (handle_ != nullptr) mpv_terminate_destroy(handle_);
}

}  // namespace vitrina::media
