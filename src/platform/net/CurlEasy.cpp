/*
 * Ties one libcurl easy handle to an object's lifetime; a constructed object's handle is not null.
 */
#include "platform/net/CurlEasy.h"

#include <stdexcept>

namespace vitrina::net {

CurlEasy::CurlEasy() : handle_(curl_easy_init()) {
  if (handle_ == nullptr) throw std::runtime_error("libcurl could not make a transfer handle");
}

CurlEasy::~CurlEasy() { curl_easy_cleanup(handle_); }

}  // namespace vitrina::net
