// The video player on libmpv, against the content host in this process serving the test media
// on loopback, drawing headless into an offscreen GL ES context (Mesa's software rasteriser):
//   BM_Load/hls:0|1              VideoPlayerController::SetVideo of the MP4 (0) or the on-demand
//                                HLS playlist (1) to the ready event (ready_ms, the manual time)
//                                and to the first frame rendered once the video output is set up
//                                for the address (mpv's video reconfiguration; first_frame_ms),
//                                beside a bare libmpv with the same options and its own render
//                                context, loadfile to file-loaded and to the first frame (bare_*),
//                                its loop waiting on mpv's events; the two take turns, each load
//                                comes after a failed one, one untimed load warms the decoders up,
//                                and the figures are medians, with their ratios;
//   BM_SeekToNextFrame           a paused MP4 seeks 2 s ahead; time to the next frame rendered,
//                                beside the same on the bare libmpv, taking turns (medians), each
//                                side first rendering what was still due from its last seek;
//   BM_ResumeFirstFrame/hls:0|1  a catalogue video opened again where it was left (12.5 s of 20):
//                                SetVideo to its first frame at that position, rendered after the
//                                seek at ready (resumed_first_frame_ms, the manual time), beside the
//                                same video opened from its start (start_first_frame_ms), taking
//                                turns, medians, with their ratio (resume_ratio) and the share of
//                                resumed first frames that are the frame shown there half a second
//                                later (resumed_frame_settled);
//   BM_FrameCost/paused:0|1      UI-thread CPU time per frame at 60 frames a second with a
//                                640 x 360 player area, and renders per second against the
//                                video's 25 frames per second;
//   BM_BareRenderCost            UI-thread CPU time of one bare mpv_render_context_render at
//                                640 x 360 while playing;
//   BM_TenPlays/bare:0|1         resident memory (rss_mb_N) and the heap in use after each of ten
//                                plays of the 20 s MP4 (each starts at 0 and seeks to 16 s, then to
//                                the end), through SetVideo (0) or on a bare libmpv (1), each in a
//                                fresh process of its own (this program run with --ten-plays).
// Times are milliseconds.

#include <benchmark/benchmark.h>
#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>
#include <GLES2/gl2.h>
#include <SDL.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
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
#include "platform/media/VideoFramebuffer.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/GlContext.h"
#include "player/VideoPlayerController.h"
#include "positions/WatchPositions.h"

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

// What the allocator holds in use (freed memory it keeps is not counted).
double HeapInUseMb() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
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
    VideoPlayerController::AddParameters(b);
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
                               {"gpu-hwdec-interop", "no"}, {"hwdec", "no"},
                               {"vd-queue-enable", "yes"}, {"ad-queue-enable", "yes"}}) {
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
  // Waits on mpv's events (and renders what is due) until event `id` arrives and `accept`, when
  // given, takes it.
  bool RunUntilEvent(mpv_event_id id, const std::function<bool(const mpv_event&)>& accept = nullptr,
                     double timeout_ms = 30000) {
    const auto start = Clock::now();
    while (Ms(Clock::now() - start) < timeout_ms) {
      RenderIfDue();
      mpv_event* event = mpv_wait_event(mpv_, 0.001);
      if (event->event_id == id && (!accept || accept(*event))) return true;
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
  // Renders what is due and waits on mpv's events for `ms`.
  void RunFor(double ms) {
    for (const auto start = Clock::now(); Ms(Clock::now() - start) < ms;) {
      RenderIfDue();
      mpv_wait_event(mpv_, 0.001);
    }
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

std::function<bool(const mpv_event&)> EndedFor(mpv_end_file_reason reason) {
  return [reason](const mpv_event& e) { return static_cast<const mpv_event_end_file*>(e.data)->reason == reason; };
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One turn of a side timed beside its baseline: `mine` is the iteration's time. False, with the
// run skipped as `error`, when either side found nothing (a negative time).
bool RecordTurn(benchmark::State& state, double mine, double theirs, std::vector<double>& mines,
                std::vector<double>& baselines, const char* error) {
  if (mine < 0 || theirs < 0) {
    state.SkipWithError(error);
    return false;
  }
  state.SetIterationTime(mine / 1000);
  mines.push_back(mine);
  baselines.push_back(theirs);
  return true;
}

// The medians of a side and its baseline, and their ratio, under `names`.
void SetMedians(benchmark::State& state, const std::array<const char*, 3>& names, const std::vector<double>& mines,
                const std::vector<double>& baselines) {
  state.counters[names[0]] = Median(mines);
  state.counters[names[1]] = Median(baselines);
  state.counters[names[2]] = Median(mines) / Median(baselines);
}

// Times of one load, from the request: to ready (file-loaded for the bare side) and to the first
// frame rendered once the video output is set up for the address.
struct LoadTimes {
  double ready_ms = -1;
  double frame_ms = -1;
};

LoadTimes LoadThroughSetVideo(PlayerScreen& screen, const std::string& url) {
  screen.controller().SetVideo(World::Get().Url("missing.mp4"));  // a different address first
  screen.RunUntil([&] { return screen.controller().state() == VideoState::Error; });
  LoadTimes times;
  const auto start = Clock::now();
  screen.controller().SetVideo(url);
  if (!screen.RunUntil([&] {
        if (times.frame_ms < 0 && screen.player().framesOfCurrentAddress() > 0) times.frame_ms = Ms(Clock::now() - start);
        return screen.controller().state() == VideoState::Perpared;
      })) {
    return {};
  }
  times.ready_ms = Ms(Clock::now() - start);
  if (times.frame_ms < 0 && screen.RunUntil([&] { return screen.player().framesOfCurrentAddress() > 0; })) {
    times.frame_ms = Ms(Clock::now() - start);
  }
  return times;
}

LoadTimes LoadOnBareMpv(BareMpv& mpv, const std::string& url) {
  const std::string missing = World::Get().Url("missing.mp4");
  mpv.Command({"loadfile", missing.c_str(), "replace"});
  // Until the missing address has failed, as SetVideo's side waits for its error.
  mpv.RunUntilEvent(MPV_EVENT_END_FILE, EndedFor(MPV_END_FILE_REASON_ERROR));
  LoadTimes times;
  const auto start = Clock::now();
  mpv.Command({"loadfile", url.c_str(), "replace"});
  if (!mpv.RunUntilEvent(MPV_EVENT_FILE_LOADED)) return {};
  times.ready_ms = Ms(Clock::now() - start);
  if (mpv.RunUntilEvent(MPV_EVENT_VIDEO_RECONFIG) && mpv.RunUntilFrame()) times.frame_ms = Ms(Clock::now() - start);
  return times;
}

// SetVideo and the bare libmpv take turns, the side going first alternating, so that both meet
// the same load of the machine; the counters are medians.
void BM_Load(benchmark::State& state) {
  PlayerScreen screen;
  BareMpv mpv;
  const std::string url = World::Get().Url(MediaName(static_cast<int>(state.range(0))));
  // One load first on each side, so neither counts its decoders' first start.
  screen.controller().SetVideo(url);
  screen.RunUntil([&] { return screen.controller().state() == VideoState::Perpared; });
  mpv.Command({"loadfile", url.c_str(), "replace"});
  mpv.RunUntilEvent(MPV_EVENT_FILE_LOADED);
  std::vector<double> ready, frame, bare_ready, bare_frame;
  for (auto _ : state) {
    LoadTimes ours;
    LoadTimes bare;
    if (ready.size() % 2 == 0) {
      ours = LoadThroughSetVideo(screen, url);
      bare = LoadOnBareMpv(mpv, url);
    } else {
      bare = LoadOnBareMpv(mpv, url);
      ours = LoadThroughSetVideo(screen, url);
    }
    if (ours.ready_ms < 0 || ours.frame_ms < 0 || bare.ready_ms < 0 || bare.frame_ms < 0) {
      state.SkipWithError("a load did not reach its first frame");
      return;
    }
    state.SetIterationTime(ours.ready_ms / 1000);
    ready.push_back(ours.ready_ms);
    frame.push_back(ours.frame_ms);
    bare_ready.push_back(bare.ready_ms);
    bare_frame.push_back(bare.frame_ms);
  }
  state.counters["ready_ms"] = Median(ready);
  state.counters["bare_loaded_ms"] = Median(bare_ready);
  state.counters["ready_ratio"] = Median(ready) / Median(bare_ready);
  state.counters["first_frame_ms"] = Median(frame);
  state.counters["bare_first_frame_ms"] = Median(bare_frame);
  state.counters["first_frame_ratio"] = Median(frame) / Median(bare_frame);
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->ArgName("hls")->Iterations(16)->UseManualTime()->Unit(benchmark::kMillisecond);

// A paused MP4 seeks 2 s ahead (an odd second, between keyframes) on each side in turn; time to
// the next frame rendered.
void BM_SeekToNextFrame(benchmark::State& state) {
  PlayerScreen screen;
  BareMpv mpv;
  const std::string url = World::Get().Url("video.mp4");
  screen.controller().SetVideo(url);
  screen.RunUntil([&] { return screen.controller().state() == VideoState::Perpared; });
  screen.RunUntil([&] { return screen.player().renderCount() > 0; });
  mpv.Command({"loadfile", url.c_str(), "replace"});
  mpv.RunUntilEvent(MPV_EVENT_FILE_LOADED);
  mpv.RunUntilFrame();
  // Each side first renders what is still due from the last seek, so that only a frame of the
  // new one counts.
  auto ours = [&](int target) {
    screen.RunUntil([] { return false; }, 100);
    const long long renders = screen.player().renderCount();
    const auto start = Clock::now();
    screen.player().Seek(target);
    return screen.RunUntil([&] { return screen.player().renderCount() > renders; }) ? Ms(Clock::now() - start) : -1;
  };
  auto bare = [&](int target) {
    const std::string seconds = std::to_string(target / 1000.0);
    mpv.RunFor(100);
    const auto start = Clock::now();
    mpv.Command({"seek", seconds.c_str(), "absolute"});
    return mpv.RunUntilFrame() ? Ms(Clock::now() - start) : -1;
  };
  std::vector<double> times, bare_times;
  int target = 1000;
  for (auto _ : state) {
    target = (target + 2000) % 18000;
    const bool ours_first = times.size() % 2 == 0;
    const double first = ours_first ? ours(target) : bare(target);
    const double second = ours_first ? bare(target) : ours(target);
    const double mine = ours_first ? first : second;
    const double theirs = ours_first ? second : first;
    if (!RecordTurn(state, mine, theirs, times, bare_times, "no frame")) return;
  }
  SetMedians(state, {"seek_ms", "bare_seek_ms", "seek_ratio"}, times, bare_times);
}
BENCHMARK(BM_SeekToNextFrame)->Iterations(24)->UseManualTime()->Unit(benchmark::kMillisecond);

// The frame texture's pixels, read back.
std::vector<unsigned char> FramePixels(const media::VideoPlayer& player) {
  const media::VideoFramebuffer* fb = player.framebuffer();
  if (fb == nullptr) return {};
  std::vector<unsigned char> pixels(static_cast<std::size_t>(fb->width()) * static_cast<std::size_t>(fb->height()) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, fb->framebuffer());
  glReadPixels(0, 0, fb->width(), fb->height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return pixels;
}

// The time from SetVideo of catalogue video `id` to its first frame: the first one rendered once
// the video output is set up, and, when the video resumes, after the seek at ready has ended;
// `frame` gets that frame's pixels. -1 when it never came.
double FirstFrameOfVideo(PlayerScreen& screen, const std::string& url, std::int32_t id, bool resumes,
                         std::vector<unsigned char>& frame) {
  screen.controller().SetVideo(World::Get().Url("missing.mp4"));  // a different address first
  screen.RunUntil([&] { return screen.controller().state() == VideoState::Error; });
  const auto start = Clock::now();
  screen.controller().SetVideo(url, id);
  long long renders = screen.player().renderCount();
  bool seeked = !resumes;
  const bool shown = screen.RunUntil([&] {
    const media::VideoPlayer& player = screen.player();
    const bool rendered = player.renderCount() > renders;  // in the step just run
    renders = player.renderCount();
    if (!seeked && screen.controller().state() != VideoState::Loading && !player.seeking()) {
      seeked = true;
      // The seek's end and a render in the same step: that render shows the target.
      return rendered && player.framesOfCurrentAddress() > 0;
    }
    return seeked && rendered && player.framesOfCurrentAddress() > 0;
  });
  if (!shown) return -1;
  const double ms = Ms(Clock::now() - start);
  frame = FramePixels(screen.player());
  return ms;
}

// A catalogue video opened again where it was left (12.5 s of its 20, between keyframes) beside
// the same video opened from its start, taking turns (medians); resumed_frame_settled is the
// share of resumed first frames equal to the frame shown half a second later, paused there.
void BM_ResumeFirstFrame(benchmark::State& state) {
  PlayerScreen screen;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("resume-bench-" + std::to_string(::getpid()) + ".json");
  auto positions = std::make_shared<WatchPositions>(file, nullptr);
  screen.runtime().SetService(positions);
  constexpr std::int32_t kFromStart = 1;
  constexpr std::int32_t kResumed = 2;
  positions->Save(kResumed, 12500, 20000);
  const std::string url = World::Get().Url(MediaName(static_cast<int>(state.range(0))));
  std::vector<unsigned char> frame;
  FirstFrameOfVideo(screen, url, kFromStart, false, frame);  // the decoders' first start
  std::vector<double> start_times, resumed_times;
  int settled = 0;
  for (auto _ : state) {
    const bool resumed_first = resumed_times.size() % 2 == 0;
    double resumed = -1;
    double from_start = -1;
    for (const bool resume : {resumed_first, !resumed_first}) {
      (resume ? resumed : from_start) = FirstFrameOfVideo(screen, url, resume ? kResumed : kFromStart, resume, frame);
      if (!resume) continue;
      screen.RunUntil([] { return false; }, 500);
      settled += FramePixels(screen.player()) == frame ? 1 : 0;
    }
    if (!RecordTurn(state, resumed, from_start, resumed_times, start_times, "a load did not reach its first frame")) break;
  }
  SetMedians(state, {"resumed_first_frame_ms", "start_first_frame_ms", "resume_ratio"}, resumed_times, start_times);
  state.counters["resumed_frame_settled"] = resumed_times.empty() ? 0 : static_cast<double>(settled) / resumed_times.size();
  screen.runtime().SetService(std::shared_ptr<WatchPositions>());
  std::filesystem::remove(file);
}
BENCHMARK(BM_ResumeFirstFrame)->Arg(0)->Arg(1)->ArgName("hls")->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);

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

// Ten plays in this process, through SetVideo or on a bare libmpv; after each, one line
// "RSS_MB HEAP_MB" on standard output. False when a play did not end.
bool TenPlays(bool bare) {
  const std::string url = World::Get().Url("video.mp4");
  auto report = [] { std::printf("%.2f %.2f\n", ResidentMb(), HeapInUseMb()); };
  if (bare) {
    BareMpv mpv;
    for (int play = 0; play < 10; ++play) {
      mpv.Command({"set", "pause", "yes"});
      mpv.Command({"loadfile", url.c_str(), "replace"});
      mpv.RunUntilEvent(MPV_EVENT_FILE_LOADED);
      mpv.Command({"set", "pause", "no"});
      for (const auto start = Clock::now(); Ms(Clock::now() - start) < 500;) mpv.RunUntilFrame(100);
      mpv.Command({"seek", "16", "absolute"});
      if (!mpv.RunUntilEvent(MPV_EVENT_END_FILE, EndedFor(MPV_END_FILE_REASON_EOF))) return false;
      report();
    }
    return true;
  }
  PlayerScreen screen;
  for (int play = 0; play < 10; ++play) {
    screen.controller().SetVideo(url);
    screen.RunUntil([&] { return screen.controller().state() == VideoState::Perpared; });
    screen.controller().Play();
    screen.RunUntil([] { return false; }, 500);
    screen.player().Seek(16000);
    if (!screen.RunUntil([&] { return screen.controller().state() == VideoState::Ended; })) return false;
    report();
  }
  return true;
}

void BM_TenPlays(benchmark::State& state) {
  const bool bare = state.range(0) != 0;
  for (auto _ : state) {
    // A process of its own, so that neither side starts from what the other left in the allocator.
    int out[2];
    if (pipe(out) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string flag = "--ten-plays";
    std::string side = bare ? "bare" : "ours";
    char* argv[] = {self.data(), flag.data(), side.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 1;
    if (spawned == 0) waitpid(child, &status, 0);
    std::vector<double> rss, heap;
    std::istringstream lines(text);
    for (double r, h; lines >> r >> h;) {
      rss.push_back(r);
      heap.push_back(h);
    }
    if (spawned != 0 || status != 0 || rss.size() != 10) {
      state.SkipWithError("the ten plays did not end");
      return;
    }
    for (int play = 0; play < 10; ++play) state.counters["rss_mb_" + std::to_string(play + 1)] = rss[play];
    state.counters["growth_after_first_mb"] = rss.back() - rss.front();
    state.counters["heap_growth_after_first_mb"] = heap.back() - heap.front();
  }
}
BENCHMARK(BM_TenPlays)->Arg(0)->Arg(1)->ArgName("bare")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // mpv's error lines of the deliberate missing address are not figures.
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  if (argc == 3 && std::string_view(argv[1]) == "--ten-plays") return TenPlays(std::string_view(argv[2]) == "bare") ? 0 : 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
