#pragma once

#include <curl/curl.h>

namespace vitrina::net {

// Owns one libcurl easy handle. Throws std::runtime_error when libcurl cannot make one.
class CurlEasy {
 public:
  CurlEasy();
  ~CurlEasy();
  CurlEasy(const CurlEasy&) = delete;
  CurlEasy& operator=(const CurlEasy&) = delete;

  CURL* get() const { return handle_; }

 private:
  CURL* handle_;
};

}  // namespace vitrina::net
