#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vitrina::media {

// Which addresses the video player hands to mpv: http and https addresses with a host, and file
// addresses of files inside one folder, the media root (none unless one is given). Anything else
// (another scheme, a bare path, a text that mpv would read as an option, a file outside the
// root, control characters) is refused before mpv sees it. A runtime service the app registers
// from its settings; without it no file address is accepted. Any thread (it holds no state that
// changes).
class MediaAddress {
 public:
  struct Verdict {
    // What mpv is given: the address itself, or a file address's checked absolute path. Empty
    // when refused.
    std::string playable;
    // ffmpeg's protocol whitelist for everything the address opens (playlist entries, segments,
    // keys): the network's for an http address, local files' for a file address.
    std::string protocols;
    // Why it was refused, for the log; empty when accepted.
    std::string refusal;
  };

  static constexpr const char* kNetworkProtocols = "http,https,tcp,tls,crypto";
  static constexpr const char* kFileProtocols = "file,crypto";

  // `mediaRoot` empty: no file address is accepted. A root that does not exist accepts nothing.
  explicit MediaAddress(const std::filesystem::path& mediaRoot = {});

  Verdict Check(std::string_view address) const;
  // Whether some file address can be accepted (the root was given, absolute, and exists).
  bool acceptsFiles() const { return !root_.empty(); }

  // The address as a log line may show it: its secrets masked (net::RedactUrl) and each control
  // character as "?".
  static std::string Printable(std::string_view address);

 private:
  Verdict CheckFile(std::string_view rest) const;

  std::filesystem::path root_;  // absolute and without links; empty: none
};

}  // namespace vitrina::media
