/*
 * Builds browser addresses from settings looked up again on each call. Setting fetches a value,
 * IsWebAddress accepts or refuses it, and the public methods append their own part.
 * ReportMissingSettings runs the same builders, so its log lines agree with what the links do.
 */
#include "account/WebLinks.h"

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/net/UrlEncoding.h"
#include "util/AppSettings.h"

namespace vitrina {

namespace {

// No current runtime, no AppSettings service and an absent key all come back as none.
std::optional<std::string> Setting(const char* key) {
  engine::Runtime* runtime = engine::Runtime::Current();
  const AppSettings* settings = runtime != nullptr ? runtime->Service<AppSettings>() : nullptr;
  return settings != nullptr ? settings->Get(key) : std::nullopt;
}

bool IsWebAddress(const std::string& address) {
  for (const std::string scheme : {"http://", "https://"}) {
    if (address.size() > scheme.size() && address.compare(0, scheme.size(), scheme) == 0) return true;
  }
  return false;
}

std::string PackageId() { return Setting(AppSettings::kPackageId).value_or(WebLinks::BuildPackageId()); }

}  // namespace

std::string WebLinks::Version() { return VITRINA_VERSION; }

std::string WebLinks::BuildPackageId() { return VITRINA_PACKAGE_ID; }

std::optional<std::string> WebLinks::TermsURL() {
  std::optional<std::string> host = Setting(AppSettings::kWebHost);
  // Past this check the host is not empty, and the trimming below stops at the scheme's colon at
  // the latest. A value ending in "host//" gives "host/condiciones".
  if (!host || !IsWebAddress(*host)) return std::nullopt;
  while (host->back() == '/') host->pop_back();
  return *host + "/condiciones";
}

std::optional<std::string> WebLinks::StoreDetailsURL() {
  const std::optional<std::string> details = Setting(AppSettings::kStoreDetailsUrl);
  if (!details || !IsWebAddress(*details)) return std::nullopt;
  // "details" becomes "details?id=...", while "details?hl=es" already has a query and becomes
  // "details?hl=es&id=...".
  const char separator = details->find('?') == std::string::npos ? '?' : '&';
  return *details + separator + "id=" + net::PercentEncode(PackageId());
}

void WebLinks::ReportMissingSettings() {
  if (!TermsURL()) {
    engine::Log::Error(std::string("Links: the setting \"") + AppSettings::kWebHost +
                       "\" is missing or not an http(s) address; the terms links do nothing");
  }
  if (!StoreDetailsURL()) {
    engine::Log::Error(std::string("Links: the setting \"") + AppSettings::kStoreDetailsUrl +
                       "\" is missing or not an http(s) address; the rate link does nothing");
  }
}

}  // namespace vitrina
