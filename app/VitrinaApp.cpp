#include "VitrinaApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string.h>

#include "AppScreens.h"
#include "BootstrapScreen.h"
#include "CommandLine.h"
#include "GalleryScreen.h"
#include "RunFigures.h"
#include "account/LoginSettings.h"
#include "account/PlayerData.h"
#include "account/WebLinks.h"
#include "catalogue/refresh/API.h"
#include "catalogue/store/SQLManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/AudioBackend.h"
#include "platform/media/MediaAddress.h"
#include "platform/media/SdlGlContext.h"
#include "platform/net/ClientLimits.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlEncoding.h"
#include "platform/os/AppTask.h"
#include "platform/os/Browser.h"
#include "platform/os/DataFolder.h"
#include "platform/os/DataFolderLock.h"
#include "platform/os/StopSignals.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/DurableFile.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Script.h"
#include "platform/ui/ScriptDriver.h"
#include "player/VideoPlayerController.h"
#include "positions/WatchPositions.h"
#include "util/AppSettings.h"

namespace vitrina {

namespace {

constexpr int kExitStartFailure = 1;
constexpr int kExitRefreshFailed = 2;
constexpr int kExitUsage = 64;
constexpr std::size_t kKeptCatalogueCopies = 3;
constexpr std::size_t kKeptPositionsCopies = 3;

// Writes the last frame for --screenshot; false (with the error logged) when it cannot.
bool WriteScreenshot(render::Renderer* renderer, const CommandLine& options) {
  if (!options.screenshotFile) return true;
  std::string error = "nothing is drawn in a run that only brings the catalogue up to date";
  if (renderer != nullptr && renderer->WritePng(options.screenshotFile->string(), error)) return true;
  engine::Log::Error("--screenshot: " + error);
  return false;
}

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

// Addresses open in the desktop's browser while it lives; a headless run only names them in the log.
class DesktopOpener {
 public:
  explicit DesktopOpener(bool desktop) {
    if (desktop) previous_ = os::Browser::SetOpener(os::Browser::SystemOpener());
  }
  ~DesktopOpener() { os::Browser::SetOpener(std::move(previous_)); }
  DesktopOpener(const DesktopOpener&) = delete;
  DesktopOpener& operator=(const DesktopOpener&) = delete;

 private:
  os::Browser::Opener previous_;
};

}  // namespace

int RunVitrina(const std::vector<std::string>& args) {
  using engine::Log;
  using Clock = std::chrono::steady_clock;
  // First, so that it is the last to go: SIGINT, SIGTERM and SIGHUP end the frame loop at its
  // next step (the handler wakes the loop's wait), and the run ends the way it ends otherwise,
  // with 128 + the signal's number.
  const os::StopSignals stop_signals(&engine::LoopWaker::WakeCurrent);
  const Clock::time_point started = Clock::now();
  // --stats prints its line at every exit, a bad command line included.
  const bool stats = std::find(args.begin(), args.end(), "--stats") != args.end();
  RunFigures figures;
  const engine::Runtime* live = nullptr;
  const render::Renderer* drawn = nullptr;
  net::HttpClient* client = nullptr;
  const auto finish = [&](int status) {
    if (!stats) return status;
    if (live != nullptr) {
      figures.frames = live->stepTimes().steps;
      figures.firstStepMs += live->stepTimes().firstMs;
      figures.longestStepMs = live->stepTimes().longestAfterFirstMs;
      figures.stepsAfterFirstMs = live->stepTimes().afterFirstMs;
    }
    if (drawn != nullptr) figures.framesDrawn = drawn->framesDrawn();
    if (client != nullptr) figures.requests = client->sentCount();
    std::cout << figures.ToJson() << std::endl;
    return status;
  };

  const CommandLineParse parsed = CommandLine::Parse(args);
  if (!parsed.options) {
    std::cerr << "vitrina: " << parsed.error << "\n" << CommandLine::Usage();
    return finish(kExitUsage);
  }
  const CommandLine& options = *parsed.options;
  if (options.help) {
    std::cout << CommandLine::Usage();
    return 0;
  }

  std::optional<std::vector<ui::ScriptCommand>> script;
  if (options.scriptFile) {
    std::ifstream file(*options.scriptFile, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) {
      Log::Error("the script " + options.scriptFile->string() + " cannot be read");
      return finish(kExitStartFailure);
    }
    script = ui::Script::Parse(text.str());
  }

  const std::filesystem::path data_dir = options.dataDir.value_or(os::DataFolder::DefaultPath());
  if (const auto ensured = os::DataFolder::Ensure(data_dir); !ensured.ok()) {
    Log::Error(ensured.error);
    return finish(kExitStartFailure);
  }

  // One process per data folder, held until the app ends, and taken before any store is opened.
  std::string lock_error;
  const std::unique_ptr<os::DataFolderLock> lock = os::DataFolderLock::Acquire(data_dir, lock_error);
  if (!lock) {
    Log::Error(lock_error);
    return finish(kExitStartFailure);
  }
  for (const std::filesystem::path& folder : {data_dir, data_dir / store::CredentialStore::kKeyFolder}) {
    std::string leftover_error;
    store::DurableFile::RemoveLeftovers(folder, leftover_error);
    if (!leftover_error.empty()) Log::Error(leftover_error);
  }
  // The catalogue is a cache that the refresh rebuilds: only its newest damaged copies are kept.
  store::DurableFile::PruneDamagedCopies(data_dir / SQLManager::kFileName, kKeptCatalogueCopies);
  store::DurableFile::PruneDamagedCopies(data_dir / WatchPositions::kFileName, kKeptPositionsCopies);

  const std::filesystem::path settings_file = options.settingsFile.value_or(data_dir / "settings.json");
  AppSettings::LoadResult settings = AppSettings::Load(settings_file, options.settingsFile.has_value());
  if (!settings.settings) {
    Log::Error(settings.error);
    return finish(kExitStartFailure);
  }
  const LogSecretMask mask(*settings.settings);
  if (!settings.warning.empty()) Log::Error(settings.warning);

  engine::Runtime runtime;
  live = &runtime;
  auto data_folder = std::make_shared<os::DataFolder>(data_dir);
  runtime.SetService(data_folder);
  auto preferences = std::make_shared<store::PreferenceStore>(*data_folder);
  auto credentials = std::make_shared<store::CredentialStore>(*data_folder);
  // A file that cannot be read is not damage: it stays as it is, and the app does not start
  // without it.
  for (const std::string* error : {&preferences->readError(), &credentials->readError()}) {
    if (!error->empty()) {
      Log::Error("cannot start: " + *error);
      return finish(kExitStartFailure);
    }
  }
  runtime.SetService(preferences);
  runtime.SetService(credentials);
  runtime.SetService(std::make_shared<WatchPositions>(data_dir / WatchPositions::kFileName, &runtime.mainThread()));
  PlayerData::MoveLegacyPassword();
  // Browsing needs no account: a login setting that is missing is named once and the start goes on.
  for (const std::string& problem : LoginSettings::Problems(*settings.settings)) Log::Info("warning: " + problem);
  auto app_settings = std::make_shared<AppSettings>(std::move(*settings.settings));
  net::ClientLimits limits;
  limits.caFile = app_settings->Get(AppSettings::kCaFile).value_or("");
  runtime.SetService(app_settings);
  const std::string media_root = app_settings->Get(AppSettings::kMediaRoot).value_or("");
  auto addresses = std::make_shared<media::MediaAddress>(media_root);
  if (!media_root.empty() && !addresses->acceptsFiles()) {
    Log::Error(std::string(AppSettings::kMediaRoot) + ": " + media_root +
               " is not the absolute path of a folder; no file address is played");
  }
  runtime.SetService(std::move(addresses));
  try {
    auto http = std::make_shared<net::HttpClient>(runtime.mainThread(), limits);
    client = http.get();
    runtime.SetService(std::move(http));
  } catch (const std::runtime_error& failure) {
    Log::Error(std::string("the HTTP client cannot start: ") + failure.what());
    return finish(kExitStartFailure);
  }

  media::AudioBackend::Install(runtime, options.headless);
  WebLinks::ReportMissingSettings();
  const DesktopOpener opener(!options.headless);

  runtime.screenSettings().width = options.screenWidth;
  runtime.screenSettings().height = options.screenHeight;
  // A run that only brings the catalogue up to date draws nothing: no window, no GL context.
  std::shared_ptr<render::Renderer> renderer;
  if (!options.untilRefreshed || options.gallery || script) {
    render::Renderer::Options drawing;
    drawing.headless = options.headless;
    if (options.fontFile) drawing.fontPath = options.fontFile->string();
    // The step figures then hold each drawn frame's GL work.
    drawing.finishFrames = stats;
    std::string error;
    renderer = render::Renderer::Install(runtime, drawing, error);
    if (!renderer) {
      Log::Error(error);
      return finish(kExitStartFailure);
    }
    drawn = renderer.get();
    ui::EventSystem::Install(runtime);
    // The video player draws its frames into the renderer's context.
    runtime.SetService<media::GlContext>(
        std::make_shared<media::SdlGlContext>(renderer->context().window(), SDL_GL_GetCurrentContext()));
  }
  // Sending the app to the background minimises its window; headless it is only logged.
  const os::AppTask::Backend previous_background = os::AppTask::SetBackend(
      renderer && !options.headless && renderer->context().window() != nullptr
          ? os::AppTask::Backend([window = renderer->context().window()] { SDL_MinimizeWindow(window); })
          : os::AppTask::Backend());
  struct RestoreBackground {
    const os::AppTask::Backend& previous;
    ~RestoreBackground() { os::AppTask::SetBackend(previous); }
  } restore_background{previous_background};
  auto stop = [&] { return os::StopSignals::received() != 0 || (renderer && renderer->quitRequested()); };

  // Subscribed before the screen loads: the start-up refresh begins in the store's start step
  // and may end inside it.
  std::optional<bool> refreshed;
  API::OnRefreshCompleted.Subscribe(
      [&](bool success) {
        refreshed = success;
        if (!figures.refreshMs) figures.refreshMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
      },
      &refreshed);

  // The start-up step: the screen's creation steps (the stores open there) and the first frame.
  const Clock::time_point loading = Clock::now();
  if (options.gallery) {
    runtime.screen().Load(BuildGalleryScreen);
  } else {
    Log::Info("Vitrina starting with the data folder " + data_dir.string());
    // A run that draws builds the app's screens; one that only syncs needs the bootstrap's services.
    runtime.screen().Load(renderer ? BuildAppScreens : BuildBootstrapScreen);
  }
  figures.firstStepMs = std::chrono::duration<double, std::milli>(Clock::now() - loading).count();
  std::unique_ptr<ui::ScriptDriver> driver;
  if (script) driver = std::make_unique<ui::ScriptDriver>(runtime, std::move(*script), [&refreshed] { return refreshed; });
  if (!stop() && (driver || !(options.untilRefreshed && refreshed))) {
    runtime.RunRealtime(
        [&] { return (driver && driver->finished()) || (options.untilRefreshed && refreshed.has_value()) || stop(); },
        options.frames);
  }
  API::OnRefreshCompleted.Unsubscribe(static_cast<const void*>(&refreshed));
  // The player stops as the screen goes: the position of what it plays is saved first.
  if (auto* player = runtime.screen().FindObjectOfType<VideoPlayerController>(true)) player->SavePosition();
  if (const int signal = os::StopSignals::received()) {
    Log::Info(std::string("stopped by ") + sigabbrev_np(signal));
    return finish(os::StopSignals::ExitStatus(signal));
  }
  if (!WriteScreenshot(renderer.get(), options)) return finish(kExitStartFailure);
  if (driver && driver->finished()) return finish(driver->exitStatus());
  if (options.gallery) return finish(0);
  if (!options.untilRefreshed) return finish(0);
  if (!refreshed) Log::Error("the catalogue refresh had not ended after " + std::to_string(options.frames) + " frames");
  return finish(refreshed == true ? 0 : kExitRefreshFailed);
}

}  // namespace vitrina
