#include "support/StoredSettings.h"

#include <memory>
#include <stdexcept>

#include "platform/os/DataFolder.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/PreferenceStore.h"

namespace vitrina::testing {

void UseStoredSettings(engine::Runtime& runtime, const std::filesystem::path& folder) {
  const os::DataFolder::EnsureResult ensured = os::DataFolder::Ensure(folder);
  if (!ensured.ok()) throw std::runtime_error(ensured.error);
  auto data_folder = std::make_shared<os::DataFolder>(folder);
  // Release the old stores before opening new ones, so nothing of theirs outlives the reopen.
  runtime.SetService<store::PreferenceStore>(nullptr);
  runtime.SetService<store::CredentialStore>(nullptr);
  runtime.SetService(data_folder);
  runtime.SetService(std::make_shared<store::PreferenceStore>(*data_folder));
  runtime.SetService(std::make_shared<store::CredentialStore>(*data_folder));
}

}  // namespace vitrina::testing
