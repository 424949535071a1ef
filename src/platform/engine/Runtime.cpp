#include "platform/engine/Runtime.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <thread>

namespace vitrina::engine {

namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime() : screen_(std::make_unique<Screen>(*this)) {
  assert(g_current == nullptr && "only one Runtime may exist at a time");
  g_current = this;
}

Runtime::~Runtime() {
  // Components go first, while the services they may use in OnDestroy still exist.
  screen_.reset();
  systems_.clear();
  services_.clear();
  g_current = nullptr;
}

Runtime* Runtime::Current() { return g_current; }

Runtime::SystemId Runtime::AddSystem(FramePhase phase, std::function<void()> system) {
  systems_.push_back({++last_system_, phase, std::move(system)});
  return last_system_;
}

void Runtime::RemoveSystem(SystemId id) {
  std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}

void Runtime::RunSystems(FramePhase phase) {
  std::vector<System> snapshot;
  for (const System& s : systems_) {
    if (s.phase == phase) snapshot.push_back(s);
  }
  for (const System& s : snapshot) {
    const bool still_there = std::any_of(systems_.begin(), systems_.end(), [&](const System& x) { return x.id == s.id; });
    if (still_there) s.run();
  }
}

void Runtime::Step(float seconds) {
  assert(!in_frame_ && "Step is not reentrant");
  in_frame_ = true;
  tasks_.SetInFrame(true, false);
  time_.BeginFrame(seconds);
  RunSystems(FramePhase::Input);
  input_.BeginFrame(settings_.multiTouchEnabled);
  RunSystems(FramePhase::PointerEvents);
  screen_->RunStartsAndUpdates();
  main_thread_.DrainOnUiThread();
  tasks_.RunFrameTasks();
  RunSystems(FramePhase::Animation);
  tasks_.RunEndOfFrameTasks();
  tasks_.SetInFrame(true, true);
  screen_->ProcessDestructions();
  RunSystems(FramePhase::Draw);
  tasks_.SetInFrame(false, true);
  in_frame_ = false;
}

void Runtime::StepFrames(int frames, float seconds) {
  for (int i = 0; i < frames; ++i) Step(seconds);
}

void Runtime::RunRealtime(const std::function<bool()>& stop, long long max_frames) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (long long frame = 0; max_frames <= 0 || frame < max_frames; ++frame) {
    const int rate = settings_.targetFrameRate > 0 ? settings_.targetFrameRate : 60;
    const auto frame_length = std::chrono::duration<double>(1.0 / rate);
    const auto now = Clock::now();
    const float seconds = std::chrono::duration<float>(now - last).count();
    last = now;
    Step(frame == 0 ? static_cast<float>(frame_length.count()) : seconds);
    if (stop && stop()) return;
    const auto next = now + std::chrono::duration_cast<Clock::duration>(frame_length);
    const auto remaining = next - Clock::now();
    if (remaining > Clock::duration::zero()) std::this_thread::sleep_for(remaining);
  }
}

}  // namespace vitrina::engine
