#pragma once

#include <string>

namespace vitrina::contenthost {

// What the content host checks and how it writes addresses.
struct HostSettings {
  // The keys a request must carry as api_key and api_secret_key; other keys are refused.
  std::string apiKey;
  std::string apiSecret;
  // The campaign the host serves (cmp).
  std::string campaign = "2779";
  // Prefix of the stream and cover addresses that the catalogue stores as paths ("/covers/...").
  // Empty: the host's own address, "http://127.0.0.1:PORT".
  std::string assetBase;
  // Also write each log line to standard error.
  bool echoLog = false;
  // Where picture files are served from by their path relative to it (a folder catalogue's own
  // folder); empty: only the covers the host makes.
  std::string pictureFolder;
  // Where the test media are kept (made there at the first start); empty: no "/media/" routes.
  std::string mediaFolder;
};

}  // namespace vitrina::contenthost
