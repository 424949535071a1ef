/*
 * Makes a libcurl multi handle, after a global set-up that all handles in the process share.
 */
#include "platform/net/CurlMulti.h"

#include <mutex>
#include <stdexcept>

namespace vitrina::net {

namespace {

CURLM* MakeMulti() {
  // Clients made at the same moment on different threads wait here until the one set-up is done.
  static std::once_flag global_init;
  std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURLM* multi = curl_multi_init();
  if (multi == nullptr) throw std::runtime_error("libcurl could not make a multi handle");
  return multi;
}

}  // namespace

CurlMulti::CurlMulti() : handle_(MakeMulti()) {}

CurlMulti::~CurlMulti() { curl_multi_cleanup(handle_); }

}  // namespace vitrina::net
