#pragma once

#include <string>
#include <vector>

namespace vitrina {

class AppSettings;

// The settings the login back-ends need.
class LoginSettings {
 public:
  // One line for each login setting that is absent or empty, naming it, and for each host
  // setting that is not an https:// address. Browsing needs none of them, so the app starts
  // anyway; a login that needs one ends as ConnectionError.
  static std::vector<std::string> Problems(const AppSettings& settings);
};

}  // namespace vitrina
