#pragma once

#include <string>
#include <string_view>

namespace vitrina::fuzz {

// Fuzz target "settings_file": any bytes as the text of the settings file, read by
// AppSettings::Parse. The text is refused with one error naming the file (and, for a JSON object
// of texts, the setting whose value it does not accept), or accepted with every key of the JSON
// object holding its text, as Boost.JSON reads the object, and a valid request time-out.
class SettingsFileCheck {
 public:
  static std::string Run(std::string_view input);
};

}  // namespace vitrina::fuzz
