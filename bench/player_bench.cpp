// The video player on libmpv, against the content host in this process serving the test media
// on loopback, drawing headless into an offscreen GL ES context (Mesa's software rasteriser):
//   BM_SetVideo/hls:0|1          VideoPlayerController::SetVideo of the MP4 (0) or the on-demand
//                                HLS playlist (1) to the ready event (the manual time) and to the
//                                first frame rendered once the video output is set up for the
//                                address (mpv's video reconfiguration; first_frame_ms); each load comes
//                                after a failed one, and one untimed load warms the decoders up;
//   BM_BareLoad/hls:0|1          beside it, in the same run: a bare libmpv with the same options
//                                and its own render context, loadfile to file-loaded and to the
//                                first frame rendered, the loop waiting on mpv's events;
//   BM_SeekToNextFrame           a paused player seeks 2 s ahead; time to the next frame rendered;
//   BM_BareSeekToNextFrame       the same on the bare libmpv;
//   BM_FrameCost/paused:0|1      UI-thread CPU time per frame at 60 frames a second with a
//                                640 x 360 player area, and renders per second against the
//                                video's 25 frames per second;
//   BM_BareRenderCost            UI-thread CPU time of one bare mpv_render_context_render at
//                                640 x 360 while playing;
//   BM_TenPlays                  resident memory after each of ten plays of the 20 s MP4 through
//                                SetVideo (each play starts at 0 and seeks to 16 s, then to the end).
// Times are milliseconds.

#include <benchmark/benchmark.h>
#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>
#include <GLES2/gl2.h>
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "content-host/ContentHost.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ControllerBuilder.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/SdlGlContext.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/GlContext.h"
#include "player/VideoPlayerController.h"

namespace {

using namespace vitrina;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The one GL context and the media host of the run.
struct World {
  std::unique_ptr<render::GlContext> gl;
  std::shared_ptr<media::SdlGlContext> video_gl;
  std::unique_ptr<contenthost::ContentHost> host;

  static World& Get() {
    static World* world = [] {
      auto* w = new World;
      std::string error;
      render::GlContext::Options options;
      options.headless = true;
      options.width = 640;
      options.height = 360;
      w->gl = render::GlContext::Create(options, error);
      if (!w->gl) throw std::runtime_error("no GL context: " + error);
      w->video_gl = std::make_shared<media::SdlGlContext>(media::SdlGlContext::Current());
      contenthost::HostSettings settings;
      settings.apiKey = "key";
      settings.apiSecret = "secret";
      settings.mediaFolder =
          (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "test-media").string();
      w->host = std::make_unique<contenthost::ContentHost>(settings);
      w->host->Start();
      return w;
    }();
    return *world;
  }
  std::string Url(const std::string& name) const { return host->address() + "/media/" + name; }
};

const char* MediaName(int which) { return which == 0 ? "video.mp4" : "vod.m3u8"; }

// The player area of a screen: player, state machine and controller on one 640 x 360 element.
class PlayerScreen {
 public:
  PlayerScreen() {
    runtime_.SetService<media::GlContext>(World::Get().video_gl);
    anim::ControllerBuilder b;
    b.AddInt("state");
    b.AddBool("fullscreen");
    b.AddTrigger("showControls");
    b.AddBool("forceShowControls");
    b.AddState("Controls");
    auto machine = b.Build();
    runtime_.screen().Load([&](engine::Screen& s) {
      engine::Element& area = s.CreateRoot("PlayerArea");
      area.SetRect({0, 0, 640, 360});
      area.AddComponent<media::VideoPlayer>();
      area.AddComponent<anim::Animator>(machine);
      controller_ = &area.AddComponent<VideoPlayerController>();
    });
  }

  engine::Runtime& runtime() { return runtime_; }
  VideoPlayerController& controller() { return *controller_; }
  media::VideoPlayer& player() { return *controller_->videoPlayer(); }

  // Steps frames as soon as something is posted (at most 1 ms apart) until `done`.
  template <typename F>
  bool RunUntil(F done, double timeout_ms = 30000) {
    const auto start = Clock::now();
    auto last = start;
    while (Ms(Clock::now() - start) < timeout_ms) {
      runtime_.mainThread().WaitForPost(std::chrono::milliseconds(1));
      const auto now = Clock::now();
      runtime_.Step(std::chrono::duration<float>(now - last).count());
      last = now;
      if (done()) return true;
    }
    return false;
  }

 private:
  engine::Runtime runtime_;
  VideoPlayerController* controller_ = nullptr;
};

// A bare libmpv: the player's options, its own render context into its own 640 x 360 FBO.
class BareMpv {
 public:
  BareMpv() {
    World::Get();
    mpv_ = mpv_create();
    for (auto [name, value] : {std::pair{"vo", "libmpv"}, {"ao", "null"}, {"pause", "yes"}, {"idle", "yes"},
                               {"config", "no"}, {"load-scripts", "no"}, {"terminal", "no"}, {"ytdl", "no"},
                               {"gpu-hwdec-interop", "no"}, {"hwdec", "no"}}) {
      mpv_set_option_string(mpv_, name, value);
    }
    mpv_initialize(mpv_);
    mpv_opengl_init_params init{[](void*, const char* name) { return SDL_GL_GetProcAddress(name); }, nullptr};
    char api[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api},
                                 {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_create(&render_, mpv_, params) < 0) throw std::runtime_error("bare: no render context");
    mpv_render_context_set_update_callback(render_, [](void* flag) { *static_cast<std::atomic<bool>*>(flag) = true; },
                                           &update_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 640, 360, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Render();  // compiles the shaders, as the player does when it is made
  }
  ~BareMpv() {
    mpv_render_context_free(render_);
    mpv_terminate_destroy(mpv_);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &texture_);
  }

  void Command(std::vector<const char*> args) {
    args.push_back(nullptr);
    mpv_command_async(mpv_, 0, args.data());
  }
  // Waits on mpv's events (and renders what is due) until event `id` arrives.
  bool RunUntilEvent(mpv_event_id id, const std::function<void()>& each = [] {}, double timeout_ms = 30000) {
    const auto start = Clock::now();
    while (Ms(Clock::now() - start) < timeout_ms) {
      RenderIfDue();
      each();
      mpv_event* event = mpv_wait_event(mpv_, 0.001);
      if (event->event_id == id) return true;
    }
    return false;
  }
  // Waits until a new frame has been rendered.
  bool RunUntilFrame(double timeout_ms = 30000) {
    const long long before = renders_;
    const auto start = Clock::now();
    while (Ms(Clock::now() - start) < timeout_ms) {
      RenderIfDue();
      if (renders_ > before) return true;
      mpv_wait_event(mpv_, 0.001);
    }
    return false;
  }
  void RenderIfDue() {
    if (!update_.exchange(false)) return;
    if ((mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME) == 0) return;
    const double cpu = ThreadCpuMs();
    Render();
    render_cpu_ms_ += ThreadCpuMs() - cpu;
    ++renders_;
  }
  long long renders() const { return renders_; }
  double renderCpuMs() const { return render_cpu_ms_; }

 private:
  void Render() {
    mpv_opengl_fbo target{static_cast<int>(fbo_), 640, 360, 0};
    int flip = 0;
    int block = 0;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                 {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                 {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(render_, params);
  }

  mpv_handle* mpv_ = nullptr;
  mpv_render_context* render_ = nullptr;
  std::atomic<bool> update_{false};
  GLuint texture_ = 0;
  GLuint fbo_ = 0;
  long long renders_ = 0;
  double render_cpu_ms_ = 0;
};

void BM_SetVideo(benchmark::State& state) {
  PlayerScreen screen;
  const std::string url = World::Get().Url(MediaName(static_cast<int>(state.range(0))));
  // One load first, so neither side counts its decoders' first start.
  screen.controller().SetVideo(url);
  screen.RunUntil([&] { return screen.controller().state() == VideoState::Perpared; });
  double first_frame = 0;
  for (auto _ : state) {
    screen.controller().SetVideo(World::Get().Url("missing.mp4"));  // a different address first
    screen.RunUntil([&] { return screen.controller().state() == VideoState::Error; });
    const auto start = Clock::now();
    screen.controller().SetVideo(url);
    std::optional<Clock::time_point> frame;
    if (!screen.RunUntil([&] {
          if (!frame && screen.player().framesOfCurrentAddress() > 0) frame = Clock::now();
          return screen.controller().state() == VideoState::Perpared;
        })) {
      state.SkipWithError("not ready");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!frame) screen.RunUntil([&] { return screen.player().framesOfCurrentAddress() > 0; });
    first_frame += Ms(frame.value_or(Clock::now()) - start);
  }
  state.counters["first_frame_ms"] = first_frame / state.iterations();
}
BENCHMARK(BM_SetVideo)->Arg(0)->Arg(1)->ArgName("hls")->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareLoad(benchmark::State& state) {
  BareMpv mpv;
  const std::string url = World::Get().Url(MediaName(static_cast<int>(state.range(0))));
  const std::string missing = World::Get().Url("missing.mp4");
  mpv.Command({"loadfile", url.c_str(), "replace"});
  mpv.RunUntilEvent(MPV_EVENT_FILE_LOADED);
  double first_frame = 0;
  for (auto _ : state) {
    mpv.Command({"loadfile", missing.c_str(), "replace"});
    mpv.RunUntilEvent(MPV_EVENT_END_FILE);
    const auto start = Clock::now();
    mpv.Command({"loadfile", url.c_str(), "replace"});
    if (!mpv.RunUntilEvent(MPV_EVENT_FILE_LOADED)) {
      state.SkipWithError("not loaded");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    // The first frame rendered once the video output is set up for the file.
    mpv.RunUntilEvent(MPV_EVENT_VIDEO_RECONFIG);
    mpv.RunUntilFrame();
    first_frame += Ms(Clock::now() - start);
  }
  state.counters["first_frame_ms"] = first_frame / state.iterations();
}
BENCHMARK(BM_BareLoad)->Arg(0)->Arg(1)->ArgName("hls")->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SeekToNextFrame(benchmark::State& state) {
  PlayerScreen screen;
  screen.controller().SetVideo(World::Get().Url("video.mp4"));
  screen.RunUntil([&] { return screen.controller().state() == VideoState::Perpared; });
  screen.RunUntil([&] { return screen.player().renderCount() > 0; });
  int target = 1000;
  for (auto _ : state) {
    target = (target + 2000) % 18000;
    const long long renders = screen.player().renderCount();
    const auto start = Clock::now();
    screen.player().Seek(target);
    if (!screen.RunUntil([&] { return screen.player().renderCount() > renders; })) {
      state.SkipWithError("no frame");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_SeekToNextFrame)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareSeekToNextFrame(benchmark::State& state) {
  BareMpv mpv;
  const std::string url = World::Get().Url("video.mp4");
  mpv.Command({"loadfile", url.c_str(), "replace"});
  mpv.RunUntilEvent(MPV_EVENT_FILE_LOADED);
  mpv.RunUntilFrame();
  int target = 1000;
  for (auto _ : state) {
    target = (target + 2000) % 18000;
    const std::string seconds = std::to_string(target / 1000.0);
    const auto start = Clock::now();
    mpv.Command({"seek", seconds.c_str(), "absolute"});
    if (!mpv.RunUntilFrame()) {
      state.SkipWithError("no frame");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_BareSeekToNextFrame)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FrameCost(benchmark::State& state) {
  const bool playing = state.range(0) == 0;
  PlayerScreen screen;
  screen.controller().SetVideo(World::Get().Url("video.mp4"));
  screen.RunUntil([&] { return screen.controller().state() == VideoState::Perpared; });
  screen.RunUntil([&] { return screen.player().renderCount() > 0; });
  if (playing) screen.controller().Play();
  screen.RunUntil([] { return false; }, 300);
  for (auto _ : state) {
    const long long renders = screen.player().renderCount();
    const double cpu = ThreadCpuMs();
    const auto start = Clock::now();
    int frames = 0;
    // 60 frames a second for 4 seconds, sleeping between frames as a paced loop does.
    for (auto next = start; frames < 240; ++frames) {
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
      screen.runtime().Step(1.0f / 60.0f);
    }
    const double seconds = Ms(Clock::now() - start) / 1000.0;
    state.counters["ui_ms_per_frame"] = (ThreadCpuMs() - cpu) / frames;
    state.counters["renders_per_s"] = (screen.player().renderCount() - renders) / seconds;
    state.counters["video_fps"] = 25;
  }
}
BENCHMARK(BM_FrameCost)->Arg(0)->Arg(1)->ArgName("paused")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BareRenderCost(benchmark::State& state) {
  BareMpv mpv;
  const std::string url = World::Get().Url("video.mp4");
  mpv.Command({"loadfile", url.c_str(), "replace"});
  mpv.RunUntilEvent(MPV_EVENT_FILE_LOADED);
  mpv.Command({"set", "pause", "no"});
  for (auto _ : state) {
    const long long renders = mpv.renders();
    const double cpu = mpv.renderCpuMs();
    const auto start = Clock::now();
    while (Ms(Clock::now() - start) < 4000) mpv.RunUntilFrame(100);
    state.counters["ui_ms_per_render"] = (mpv.renderCpuMs() - cpu) / static_cast<double>(mpv.renders() - renders);
    state.counters["renders_per_s"] = (mpv.renders() - renders) / (Ms(Clock::now() - start) / 1000.0);
  }
}
BENCHMARK(BM_BareRenderCost)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TenPlays(benchmark::State& state) {
  PlayerScreen screen;
  for (auto _ : state) {
    std::vector<double> rss;
    for (int play = 0; play < 10; ++play) {
      screen.controller().SetVideo(World::Get().Url("video.mp4"));
      screen.RunUntil([&] { return screen.controller().state() == VideoState::Perpared; });
      screen.controller().Play();
      screen.RunUntil([] { return false; }, 500);
      screen.player().Seek(16000);
      if (!screen.RunUntil([&] { return screen.controller().state() == VideoState::Ended; })) {
        state.SkipWithError("did not end");
        return;
      }
      rss.push_back(ResidentMb());
    }
    for (int play = 0; play < 10; ++play) state.counters["rss_mb_" + std::to_string(play + 1)] = rss[play];
    state.counters["growth_after_first_mb"] = rss.back() - rss.front();
  }
}
BENCHMARK(BM_TenPlays)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // mpv's error lines of the deliberate missing address are not figures.
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
