/*
 * Keeps the table that ties a target's name to its check, and looks names up in it. Named walks
 * the table that All builds on its first call, and ends the process when no entry matches.
 */
#include "checks/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

#include "checks/CategoryReplyCheck.h"
#include "checks/ContentReplyCheck.h"
#include "checks/PictureHeaderCheck.h"
#include "checks/PreferencesFileCheck.h"
#include "checks/SettingsFileCheck.h"

namespace vitrina::fuzz {

const std::vector<FuzzTarget>& FuzzTarget::All() {
  static const std::vector<FuzzTarget> targets = {
      {"content_reply", &ContentReplyCheck::Run},
      {"category_reply", &CategoryReplyCheck::Run},
      {"picture_header", &PictureHeaderCheck::Run},
      {"settings_file", &SettingsFileCheck::Run},
      {"preferences_file", &PreferencesFileCheck::Run},
  };
  return targets;
}

const FuzzTarget& FuzzTarget::Named(std::string_view name) {
  for (const FuzzTarget& target : All()) {
    if (target.name == name) return target;
  }
  // A string_view need not end in a zero, so its length goes along as the precision.
  std::fprintf(stderr, "no fuzz target is named %.*s\n", static_cast<int>(name.size()), name.data());
  std::abort();
}

}  // namespace vitrina::fuzz
