/*
 * Grows a libcurl string list that is freed whole with its object.
 */
#include "platform/net/CurlHeaderList.h"

#include <stdexcept>

namespace vitrina::net {

CurlHeaderList::~CurlHeaderList() { curl_slist_free_all(list_); }

void CurlHeaderList::Append(const std::string& line) {
  // A failed append returns null and leaves the old list intact, so list_ keeps owning it.
  curl_slist* longer = curl_slist_append(list_, line.c_str());
  if (longer == nullptr) throw std::runtime_error("libcurl could not extend a header list");
  list_ = longer;
}

}  // namespace vitrina::net
