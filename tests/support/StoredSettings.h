#pragma once

#include <filesystem>

#include "platform/engine/Runtime.h"

namespace vitrina::testing {

// Registers on `runtime` an os::DataFolder for `folder` (created when missing) and a
// store::PreferenceStore and store::CredentialStore opened in it, replacing any registered
// before. Calling it again reopens both stores from their files, as the next start would.
void UseStoredSettings(engine::Runtime& runtime, const std::filesystem::path& folder);

}  // namespace vitrina::testing
