#include "platform/net/UrlRedaction.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vitrina::net {

namespace {

constexpr std::string_view kMask = "***";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string DecodedLowerCase(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        c = static_cast<char>(high * 16 + low);
        i += 2;
      }
    } else if (c == '+') {
      c = ' ';
    }
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

bool IsSensitiveKey(std::string_view raw_key) {
  const std::string key = DecodedLowerCase(raw_key);
  for (std::string_view part : {"password", "passwd", "secret", "token"}) {
    if (key.find(part) != std::string::npos) return true;
  }
  if (key.ends_with("key")) return true;
  constexpr std::array<std::string_view, 7> exact = {"pw", "pwd", "pass", "auth", "sig", "signature", "msisdn"};
  return std::find(exact.begin(), exact.end(), key) != exact.end();
}

// Redacts the values of sensitive keys in "k=v&k=v" text.
std::string RedactParameters(std::string_view text) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find('&', start), text.size());
    const std::string_view pair = text.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos && IsSensitiveKey(pair.substr(0, equals))) {
      out.append(pair.substr(0, equals + 1));
      out.append(kMask);
    } else {
      out.append(pair);
    }
    if (end == text.size()) break;
    out.push_back('&');
    start = end + 1;
  }
  return out;
}

// Redacts the password of "scheme://user:password@host...".
std::string RedactUserInfo(std::string_view address) {
  const std::size_t scheme_end = address.find("://");
  if (scheme_end == std::string_view::npos) return std::string(address);
  const std::size_t authority_start = scheme_end + 3;
  const std::size_t authority_end = std::min(address.find_first_of("/?#", authority_start), address.size());
  const std::string_view authority = address.substr(authority_start, authority_end - authority_start);
  const std::size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(address);
  const std::size_t colon = authority.find(':');
  if (colon == std::string_view::npos || colon > at) return std::string(address);
  std::string out(address.substr(0, authority_start + colon + 1));
  out.append(kMask);
  out.append(address.substr(authority_start + at));
  return out;
}

}  // namespace

std::string RedactUrl(std::string_view url) {
  const std::size_t hash = std::min(url.find('#'), url.size());
  const std::size_t question = std::min(url.find('?'), hash);
  std::string out = RedactUserInfo(url.substr(0, question));
  if (question < hash) {
    out.push_back('?');
    out.append(RedactParameters(url.substr(question + 1, hash - question - 1)));
  }
  if (hash < url.size()) {
    out.push_back('#');
    out.append(RedactParameters(url.substr(hash + 1)));
  }
  return out;
}

std::string HostAndPath(std::string_view url) {
  const std::string_view address = url.substr(0, std::min(url.find_first_of("?#"), url.size()));
  const std::size_t scheme_end = address.find("://");
  if (scheme_end == std::string_view::npos) return std::string(address);
  const std::size_t authority_start = scheme_end + 3;
  const std::size_t authority_end = std::min(address.find('/', authority_start), address.size());
  const std::size_t at = address.substr(authority_start, authority_end - authority_start).rfind('@');
  if (at == std::string_view::npos) return std::string(address);
  std::string out(address.substr(0, authority_start));
  out.append(address.substr(authority_start + at + 1));
  return out;
}

}  // namespace vitrina::net
