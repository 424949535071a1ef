#pragma once

#include <curl/curl.h>

#include <string>

namespace vitrina::net {

// Owns a libcurl header list (curl_slist). Empty until the first Append.
class CurlHeaderList {
 public:
  CurlHeaderList() = default;
  ~CurlHeaderList();
  CurlHeaderList(const CurlHeaderList&) = delete;
  CurlHeaderList& operator=(const CurlHeaderList&) = delete;

  // Adds one "Name: value" line. Throws std::runtime_error when out of memory.
  void Append(const std::string& line);
  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

}  // namespace vitrina::net
