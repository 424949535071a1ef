/*
 * Walks the login setting keys in a fixed order and collects one message for each problem, so an
 * empty list means that none was found.
 */
#include "account/LoginSettings.h"

#include <string_view>

#include "util/AppSettings.h"

namespace vitrina {

std::vector<std::string> LoginSettings::Problems(const AppSettings& settings) {
  std::vector<std::string> problems;
  for (const char* key : {AppSettings::kAccountHost, AppSettings::kAccountApiUser, AppSettings::kAccountApiPassword,
                          AppSettings::kLoginHost, AppSettings::kLoginServiceUser,
                          AppSettings::kLoginServicePassword, AppSettings::kLoginHashSeed}) {
    const std::optional<std::string> value = settings.Get(key);
    // Compared as text through string_view, because comparing two const char* pointers would
    // compare addresses rather than key names.
    const bool host = std::string_view(key) == AppSettings::kAccountHost || std::string_view(key) == AppSettings::kLoginHost;
    if (!value) {
      problems.push_back(std::string("the setting \"") + key + "\" is missing; signing in needs it");
    } else if (host && !value->starts_with("https://")) {
      // The message names the key and leaves the value out.
      problems.push_back(std::string("the setting \"") + key + "\" is not an https:// address; signing in needs one");
    }
  }
  return problems;
}

}  // namespace vitrina
