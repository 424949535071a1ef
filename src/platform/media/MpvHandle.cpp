#include "platform/media/MpvHandle.h"

#include <stdexcept>

namespace vitrina::media {

MpvHandle::MpvHandle(const Options& options) {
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
