#pragma once

#include <any>
#include <cstddef>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vitrina::net {

// A complete reply: status code, headers, the body as text (empty when it went to the request's
// body sink), its size as it arrived and, when the request carried a body parser, what the parser
// made of the body on the network thread.
class HttpResponse {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  HttpResponse(int statusCode, std::string body, Headers headers, std::any parsed, std::exception_ptr parseError,
               std::size_t bodyBytes);

  int statusCode() const { return status_code_; }
  const std::string& body() const { return body_; }
  // The bytes of the body that arrived, also those that went to a body sink instead of body().
  std::size_t bodyBytes() const { return body_bytes_; }
  const Headers& headers() const { return headers_; }
  // The first header of that name, compared without regard to case.
  std::optional<std::string> header(std::string_view name) const;

  // What the body parser returned. Throws what the parser threw, std::logic_error when the
  // request had no parser, std::bad_any_cast when T is not the type the parser returned.
  template <typename T>
  const T& Parsed() const {
    if (parse_error_) std::rethrow_exception(parse_error_);
    if (!parsed_.has_value()) throw std::logic_error("the request had no body parser");
    return std::any_cast<const T&>(parsed_);
  }

 private:
  int status_code_;
  std::string body_;
  Headers headers_;
  std::any parsed_;
  std::exception_ptr parse_error_;
  std::size_t body_bytes_;
};

}  // namespace vitrina::net
