#include "VitrinaApp.h"

#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "BootstrapScreen.h"
#include "CommandLine.h"
#include "account/LoginSettings.h"
#include "catalogue/API.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/AudioBackend.h"
#include "platform/net/ClientLimits.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlEncoding.h"
#include "platform/os/DataFolder.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/PreferenceStore.h"
#include "util/AppSettings.h"

namespace vitrina {

namespace {

constexpr int kExitStartFailure = 1;
constexpr int kExitRefreshFailed = 2;
constexpr int kExitUsage = 64;

// Masks the configured secrets in the log, raw and percent-encoded as they go into addresses and
// forms, while it lives.
class LogSecretMask {
 public:
  explicit LogSecretMask(const AppSettings& settings) {
    std::vector<std::string> forms;
    for (const std::string& secret : settings.SecretValues()) {
      forms.push_back(secret);
      forms.push_back(net::PercentEncode(secret));
    }
    engine::Log::MaskValues(std::move(forms));
  }
  ~LogSecretMask() { engine::Log::MaskValues({}); }
  LogSecretMask(const LogSecretMask&) = delete;
  LogSecretMask& operator=(const LogSecretMask&) = delete;
};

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
  const LogSecretMask mask(*settings.settings);
  if (!settings.warning.empty()) Log::Error(settings.warning);
  for (const std::string& problem : LoginSettings::Problems(*settings.settings)) Log::Error("warning: " + problem);

  engine::Runtime runtime;
  auto data_folder = std::make_shared<os::DataFolder>(data_dir);
  runtime.SetService(data_folder);
  runtime.SetService(std::make_shared<store::PreferenceStore>(*data_folder));
  runtime.SetService(std::make_shared<store::CredentialStore>(*data_folder));
  auto app_settings = std::make_shared<AppSettings>(std::move(*settings.settings));
  net::ClientLimits limits;
  limits.caFile = app_settings->Get(AppSettings::kCaFile).value_or("");
  runtime.SetService(app_settings);
  try {
    runtime.SetService(std::make_shared<net::HttpClient>(runtime.mainThread(), limits));
  } catch (const std::runtime_error& failure) {
    Log::Error(std::string("the HTTP client cannot start: ") + failure.what());
    return kExitStartFailure;
  }

  media::AudioBackend::Install(runtime, options.headless);

  // Subscribed before the screen loads: the start-up refresh begins in the store's start step
  // and may end inside it.
  std::optional<bool> refreshed;
  API::OnRefreshCompleted.Subscribe([&refreshed](bool success) { refreshed = success; }, &refreshed);

  Log::Info("Vitrina starting with the data folder " + data_dir.string());
  runtime.screen().Load(BuildBootstrapScreen);
  if (!(options.untilRefreshed && refreshed)) {
    runtime.RunRealtime([&] { return options.untilRefreshed && refreshed.has_value(); }, options.frames);
  }
  API::OnRefreshCompleted.Unsubscribe(static_cast<const void*>(&refreshed));
  if (!options.untilRefreshed) return 0;
  if (!refreshed) Log::Error("the catalogue refresh had not ended after " + std::to_string(options.frames) + " frames");
  return refreshed == true ? 0 : kExitRefreshFailed;
}

}  // namespace vitrina
