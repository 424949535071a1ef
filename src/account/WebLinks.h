#pragma once

#include <optional>
#include <string>

namespace vitrina {

// The addresses that the account screens open in the browser, made from the runtime's
// AppSettings: the terms page on the web host ("web_host", scheme and host) and the app's page in
// the store ("store_details_url", with "package_id", whose default is the build's identifier).
// Each is none when a setting it needs is missing or unusable; the link then does nothing.
// UI thread only.
class WebLinks {
 public:
  WebLinks() = delete;

  // The app's version and package identifier, as the build names them.
  static std::string Version();
  static std::string BuildPackageId();

  // web_host followed by "/condiciones".
  static std::optional<std::string> TermsURL();
  // store_details_url with the package identifier as the value of its query key "id".
  static std::optional<std::string> StoreDetailsURL();
  // One warning line for each of these addresses that cannot be made; the app calls it at start.
  static void ReportMissingSettings();
};

}  // namespace vitrina
