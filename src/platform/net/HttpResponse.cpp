/*
 * Builds a reply from parts moved in by the caller, and looks headers up by walking the list in
 * its stored order.
 */
#include "platform/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace vitrina::net {

HttpResponse::HttpResponse(int statusCode, std::string body, Headers headers, std::any parsed,
                           std::exception_ptr parseError, std::size_t bodyBytes)
    : status_code_(statusCode),
      body_(std::move(body)),
      headers_(std::move(headers)),
      parsed_(std::move(parsed)),
      parse_error_(std::move(parseError)),
      body_bytes_(bodyBytes) {}

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  // The four-iterator std::equal also compares lengths, so "Content" does not match
  // "Content-Type". The casts matter because std::tolower is undefined for negative char values.
  const auto same = [name](const std::string& candidate) {
    return std::equal(candidate.begin(), candidate.end(), name.begin(), name.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
  };
  for (const auto& [key, value] : headers_) {
    if (same(key)) return value;
  }
  return std::nullopt;
}

}  // namespace vitrina::net
