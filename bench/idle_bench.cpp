// The whole app at rest, each run in a child process of its own (its CPU time and peak memory are
// then its own), against the local content host's generated catalogue (6 categories of 8 videos),
// at 1080 x 1920:
//   BM_Rest/<scene>/<drawing>   scene: 0 the main menu, 1 the login form with its phone field
//                               focused (the caret blinks), 2 the live carousel of the first
//                               group; drawing: 0 headless, 1 in a window (only with a display).
//       cpu_core        the process's CPU time (user + system, every thread) per second over 10 s
//                       of rest, 2 s after the refresh and the steps that bring the scene up
//                       (goals: 0.03 for the main menu, 0.10 for the others);
//       frames_drawn    frames that submitted a picture in those 10 s (goal for the main menu: 5);
//       peak_rss_mb     the process's peak resident memory (goal for the main menu: 120);
//       baseline_*      the same scene in a second process that draws every frame in full at 60
//                       frames a second, as the frame loop did before it drew only on change.
//   BM_MemoryFloor              peak_rss_mb of a process holding only an OpenGL ES context with
//                               the 1080 x 1920 frame buffer the renderer draws into.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <GLES2/gl2.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "VitrinaApp.h"
#include "catalogue/refresh/API.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Script.h"
#include "platform/ui/ScriptDriver.h"
#include "support/HostProcess.h"

namespace {

using namespace vitrina;
using Clock = std::chrono::steady_clock;

constexpr const char* kKey = "bench_key";
constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";
constexpr auto kSettle = std::chrono::seconds(2);
constexpr auto kRest = std::chrono::seconds(10);

// The steps that bring each scene up, as script lines.
const char* const kScenes[] = {
    "",
    "tap-name DrawerButton\nwait 40\ntap-text \"Iniciar sesión\"\nwait 40\ntap-name AlreadyRegistered\nwait 40\n"
    "tap-name LoginPhone\nwait 10\n",
    "tap-text \"TV\"\nwait 60\ntap-name \"Group 0\"\nwait 60\n",
};

struct Figures {
  double cpuCore = -1;
  double framesDrawn = -1;
  double peakRssMb = -1;
};

const testing::HostProcess& Host() {
  static testing::HostProcess host(VITRINA_CONTENT_HOST, {"--api-key", kKey, "--api-secret", kSecret, "--generate", "--seed", "7",
                                                          "--videos-per-category", "8", "--quiet"});
  if (host.port() == 0) throw std::runtime_error("the content host did not start");
  return host;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Runs `work` on the live runtime's UI thread and waits for it.
void OnUi(const std::function<void(engine::Runtime&)>& work) {
  engine::Runtime* runtime = engine::Runtime::Current();
  std::promise<void> done;
  runtime->mainThread().Post([&] {
    work(*runtime);
    done.set_value();
  });
  done.get_future().wait();
}

long long FramesDrawn() {
  long long frames = 0;
  OnUi([&](engine::Runtime& runtime) { frames = runtime.Service<render::Renderer>()->framesDrawn(); });
  return frames;
}

// In the child: the app on a fresh data folder, brought to `scene` once its refresh has ended, then
// measured at rest; the process then stops itself as a user's SIGTERM would stop it.
Figures MeasureRest(int scene, bool window, bool everyFrame) {
  char pattern[] = "/tmp/vitrina-bench-XXXXXX";
  const std::filesystem::path folder = ::mkdtemp(pattern);
  {
    std::ofstream settings(folder / "settings.json");
    settings << "{\"content_host\": \"http://127.0.0.1:" << Host().port() << "\", \"content_api_key\": \"" << kKey
             << "\", \"content_api_secret\": \"" << kSecret << "\"}";
  }
  std::filesystem::permissions(folder / "settings.json", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  std::atomic<bool> refreshed{false};
  Figures figures;
  std::thread measure([&] {
    while (engine::Runtime::Current() == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Runs in the first frame, long before the refresh's first reply.
    engine::Runtime::Current()->mainThread().Post(
        [&] { API::OnRefreshCompleted.Subscribe([&](bool) { refreshed = true; }, &refreshed); });
    for (const auto give_up = Clock::now() + std::chrono::seconds(120); !refreshed && Clock::now() < give_up;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (kScenes[scene][0] != '\0') {
      std::unique_ptr<ui::ScriptDriver> driver;
      OnUi([&](engine::Runtime& runtime) {
        driver = std::make_unique<ui::ScriptDriver>(runtime, ui::Script::Parse(kScenes[scene]), [] { return std::optional<bool>(true); });
      });
      for (bool finished = false; !finished;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        OnUi([&](engine::Runtime&) { finished = driver->finished(); });
      }
      OnUi([&](engine::Runtime&) { driver.reset(); });
    }
    std::this_thread::sleep_for(kSettle);
    std::atomic<bool> resting{true};
    // The baseline: every frame forgotten, so drawn again in full, at 60 frames a second.
    std::thread redraw([&] {
      for (auto next = Clock::now(); everyFrame && resting; next += std::chrono::microseconds(16667)) {
        engine::Runtime::Current()->mainThread().Post([] { engine::Runtime::Current()->Service<render::Renderer>()->Invalidate(); });
        std::this_thread::sleep_until(next);
      }
    });
    const long long frames = FramesDrawn();
    const double cpu = CpuSeconds();
    const auto started = Clock::now();
    std::this_thread::sleep_for(kRest);
    figures.cpuCore = (CpuSeconds() - cpu) / std::chrono::duration<double>(Clock::now() - started).count();
    figures.framesDrawn = static_cast<double>(FramesDrawn() - frames);
    resting = false;
    redraw.join();
    OnUi([&](engine::Runtime&) { API::OnRefreshCompleted.Unsubscribe(static_cast<const void*>(&refreshed)); });
    kill(getpid(), SIGTERM);
  });
  std::vector<std::string> args = {"--data-dir", folder.string(), "--screen", "1080x1920"};
  if (!window) args.push_back("--headless");
  RunVitrina(args);
  measure.join();
  figures.peakRssMb = PeakRssMb();
  std::filesystem::remove_all(folder);
  return figures;
}

// In the child: a GLES context and the renderer's frame buffer, one frame cleared into it.
Figures MeasureFloor() {
  std::string error;
  auto context = render::GlContext::Create({true, 1080, 1920, false, "floor"}, error);
  if (!context) throw std::runtime_error(error);
  GLuint framebuffer = 0, texture = 0, stencil = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1080, 1920, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenRenderbuffers(1, &stencil);
  glBindRenderbuffer(GL_RENDERBUFFER, stencil);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, 1080, 1920);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glFinish();
  Figures figures;
  figures.peakRssMb = PeakRssMb();
  return figures;
}

// Runs `measure` in a child process and returns what it measured.
Figures InChild(const std::function<Figures()>& measure) {
  Host();  // started by the parent, shared by every child
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("no pipe");
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    Figures figures;
    try {
      figures = measure();
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "idle_bench: %s\n", failure.what());
    }
    [[maybe_unused]] const ssize_t written = write(pipe_fds[1], &figures, sizeof figures);
    _exit(0);
  }
  close(pipe_fds[1]);
  Figures figures;
  const bool read_all = read(pipe_fds[0], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
  close(pipe_fds[0]);
  waitpid(child, nullptr, 0);
  if (!read_all) throw std::runtime_error("the measuring process ended without its figures");
  return figures;
}

void BM_Rest(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  const bool window = state.range(1) != 0;
  for (auto _ : state) {
    const Figures ours = InChild([&] { return MeasureRest(scene, window, false); });
    const Figures baseline = InChild([&] { return MeasureRest(scene, window, true); });
    state.counters["cpu_core"] = ours.cpuCore;
    state.counters["frames_drawn"] = ours.framesDrawn;
    state.counters["peak_rss_mb"] = ours.peakRssMb;
    state.counters["baseline_cpu_core"] = baseline.cpuCore;
    state.counters["baseline_frames_drawn"] = baseline.framesDrawn;
    state.counters["baseline_peak_rss_mb"] = baseline.peakRssMb;
  }
}

void RestCases(benchmark::internal::Benchmark* b) {
  const bool display = std::getenv("DISPLAY") != nullptr;
  for (int scene = 0; scene < 3; ++scene) {
    b->Args({scene, 0});
    if (display) b->Args({scene, 1});
  }
}
BENCHMARK(BM_Rest)->Apply(RestCases)->Iterations(1)->Unit(benchmark::kSecond);

void BM_MemoryFloor(benchmark::State& state) {
  for (auto _ : state) state.counters["peak_rss_mb"] = InChild(MeasureFloor).peakRssMb;
}
BENCHMARK(BM_MemoryFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
