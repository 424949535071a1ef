#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vitrina::net {

// Percent-encodes every byte except the unreserved characters A-Z a-z 0-9 - . _ ~, so the text
// can stand as one query value or one form field ("+34 600" -> "%2B34%20600").
std::string PercentEncode(std::string_view text);

// The text of a percent-encoded address part ("a%20b" -> "a b"; "+" stays "+"). False, leaving
// `out` unspecified, for a "%" not followed by two hexadecimal digits or one that decodes to NUL.
bool PercentDecode(std::string_view text, std::string& out);

// The body of an application/x-www-form-urlencoded POST: "name=value&name=value", each name and
// value percent-encoded, in the given order.
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace vitrina::net
