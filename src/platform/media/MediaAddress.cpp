/*
 * Decides whether a media address may be played and with which protocol list. Check turns away
 * spaces and control characters, then branches on the lower-cased scheme: http and https addresses
 * need a host and come back unchanged, while file addresses go to CheckFile, which decodes and
 * resolves the path and accepts it only below root_. A refusal carries just its reason, with the
 * other two fields empty.
 */
#include "platform/media/MediaAddress.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>

#include "platform/net/UrlRedaction.h"

namespace vitrina::media {

namespace {

MediaAddress::Verdict Refused(std::string reason) { return {"", "", std::move(reason)}; }

// The scheme in lower case ("" when the address has none: no letters followed by "://").
std::string Scheme(std::string_view address) {
  const std::size_t end = address.find("://");
  if (end == std::string_view::npos || end == 0) return {};
  std::string scheme(address.substr(0, end));
  for (char& c : scheme) {
    const auto byte = static_cast<unsigned char>(c);
    if (!std::isalnum(byte) && c != '+' && c != '-' && c != '.') return {};
    c = static_cast<char>(std::tolower(byte));
  }
  return std::isalpha(static_cast<unsigned char>(scheme[0])) ? scheme : std::string();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The percent-decoded text; none when an escape is incomplete or decodes to a NUL.
std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // Both digits must be there: "%4" is refused, while "%41" gives 4 * 16 + 1 = 65, an "A".
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

// The path without `.`, `..` and links, as far as it exists; empty when it cannot be made.
std::filesystem::path Resolved(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  return error ? std::filesystem::path() : resolved;
}

}  // namespace

MediaAddress::MediaAddress(const std::filesystem::path& mediaRoot) {
  std::error_code error;
  // canonical fails on a folder that does not exist, so a missing, empty or relative root leaves
  // root_ empty and CheckFile refuses every file address.
  if (!mediaRoot.empty() && mediaRoot.is_absolute()) root_ = std::filesystem::canonical(mediaRoot, error);
  if (error) root_.clear();
}

MediaAddress::Verdict MediaAddress::Check(std::string_view address) const {
  if (std::any_of(address.begin(), address.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
      })) {
    return Refused("it holds a space or a control character");
  }
  const std::string scheme = Scheme(address);
  if (scheme == "http" || scheme == "https") {
    const std::string_view rest = address.substr(scheme.size() + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Whatever stands before the last "@" is user information, not host: "user@host:80" leaves
    // "host:80", and "user@:80" leaves ":80", which is refused.
    const std::string_view host = authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
    if (host.empty() || host.front() == ':') return Refused("it names no host");
    return {std::string(address), kNetworkProtocols, ""};
  }
  if (scheme == "file") return CheckFile(address.substr(7));
  if (scheme.empty()) return Refused("it is not an http, https or file address");
  return Refused("the scheme " + scheme + " is not played");
}

std::string MediaAddress::Printable(std::string_view address) {
  std::string shown = net::RedactUrl(address);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = '?';
  }
  return shown;
}

MediaAddress::Verdict MediaAddress::CheckFile(std::string_view rest) const {
  if (root_.empty()) return Refused("no media folder is set for file addresses");
  // Drops nine of the ten matched characters, keeping the slash that starts the path.
  if (rest.starts_with("localhost/")) rest.remove_prefix(9);
  if (!rest.starts_with('/')) return Refused("a file address must name an absolute path on this machine");
  // Decoded before it is resolved, so that an escaped ".." is followed like a plain one.
  const std::optional<std::string> path = PercentDecoded(rest);
  if (!path) return Refused("its path has a broken escape");
  const std::filesystem::path resolved = Resolved(*path);
  // Compares whole path components, not characters: with the root /m/a, /m/ab/x differs at "ab"
  // and is refused. The root itself is refused too, as nothing of the resolved path is left after
  // it.
  const auto [root_end, inside_end] = std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end());
  if (resolved.empty() || root_end != root_.end() || inside_end == resolved.end()) {
    return Refused("the file is not inside the media folder");
  }
  return {resolved.string(), kFileProtocols, ""};
}

}  // namespace vitrina::media
