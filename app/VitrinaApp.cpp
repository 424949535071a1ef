#include "VitrinaApp.h"

#include <iostream>
#include <memory>

#include "BootstrapScreen.h"
#include "CommandLine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/os/DataFolder.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/PreferenceStore.h"
#include "util/AppSettings.h"

namespace vitrina {

namespace {

constexpr int kExitStartFailure = 1;
constexpr int kExitUsage = 64;

}  // namespace

int RunVitrina(const std::vector<std::string>& args) {
  using engine::Log;
  const CommandLineParse parsed = CommandLine::Parse(args);
  if (!parsed.options) {
    std::cerr << "vitrina: " << parsed.error << "\n" << CommandLine::Usage();
    return kExitUsage;
  }
  const CommandLine& options = *parsed.options;
  if (options.help) {
    std::cout << CommandLine::Usage();
    return 0;
  }

  const std::filesystem::path data_dir = options.dataDir.value_or(os::DataFolder::DefaultPath());
  if (const auto ensured = os::DataFolder::Ensure(data_dir); !ensured.ok()) {
    Log::Error(ensured.error);
    return kExitStartFailure;
  }

  const std::filesystem::path settings_file = options.settingsFile.value_or(data_dir / "settings.json");
  AppSettings::LoadResult settings = AppSettings::Load(settings_file, options.settingsFile.has_value());
  if (!settings.settings) {
    Log::Error(settings.error);
    return kExitStartFailure;
  }
  if (!settings.warning.empty()) Log::Error(settings.warning);

  engine::Runtime runtime;
  auto data_folder = std::make_shared<os::DataFolder>(data_dir);
  runtime.SetService(data_folder);
  runtime.SetService(std::make_shared<store::PreferenceStore>(*data_folder));
  runtime.SetService(std::make_shared<store::CredentialStore>(*data_folder));
  runtime.SetService(std::make_shared<AppSettings>(std::move(*settings.settings)));

  Log::Info("Vitrina starting with the data folder " + data_dir.string());
  runtime.screen().Load(BuildBootstrapScreen);
  runtime.RunRealtime(nullptr, options.frames);
  return 0;
}

}  // namespace vitrina
