#pragma once

#include <string>
#include <string_view>

namespace vitrina::fuzz {

// Fuzz target "preferences_file": any bytes as the preference file of a data folder, opened by
// store::PreferenceStore. A file that does not load is damage: one error line, the file kept
// aside byte for byte, an empty store. A file that loads commits, and what a commit writes
// loads again without damage and commits again.
// The data folder is one of the process's own, in memory where /dev/shm allows.
class PreferencesFileCheck {
 public:
  static std::string Run(std::string_view input);
};

}  // namespace vitrina::fuzz
