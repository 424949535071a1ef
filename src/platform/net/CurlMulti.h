#pragma once

#include <curl/curl.h>

namespace vitrina::net {

// Owns one libcurl multi handle, and makes sure libcurl's global set-up ran once before it.
// Throws std::runtime_error when libcurl cannot make one.
class CurlMulti {
 public:
  CurlMulti();
  ~CurlMulti();
  CurlMulti(const CurlMulti&) = delete;
  CurlMulti& operator=(const CurlMulti&) = delete;

  CURLM* get() const { return handle_; }

 private:
  CURLM* handle_;
};

}  // namespace vitrina::net
