#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content-host/HostSettings.h"

namespace vitrina::contenthost {

// The content host's command line:
//   vitrina-content-host --api-key KEY (--api-secret-file FILE | --api-secret SECRET)
//       (--catalogue DIR | --generate [--seed N] [--videos-per-category M])
//       [--port N] [--campaign CMP] [--asset-base URL] [--write-catalogue DIR]
//       [--fault PATH[@CATEGORY]=ITEMS]... [--quiet]
class HostCommandLine {
 public:
  HostSettings settings;
  int port = 0;
  std::string catalogueFolder;
  bool generate = false;
  std::uint32_t seed = 1;
  int videosPerCategory = 20;
  // --tiny-reply-mb: the first category the app shows gets this many megabytes of tiny items.
  int tinyReplyMb = 0;
  std::string writeFolder;
  std::vector<std::string> faults;
  bool help = false;

  // Reads the secret of --api-secret-file. Throws std::invalid_argument with a message naming
  // the option (or the secret file) at fault.
  static HostCommandLine Parse(const std::vector<std::string>& args);
  static std::string Usage();
};

}  // namespace vitrina::contenthost
