/*
 * Drives the frame loop and owns what the frames use. RunRealtime decides when a frame starts and
 * passes the elapsed time to Step, which runs the phases in a fixed order. During Step, work that
 * needs another frame soon is reported to the pacer, and RunRealtime asks the pacer afterwards how
 * long it may wait. Systems and services are kept in registration order, which sets the order of
 * calls and of release.
 */
#include "platform/engine/Runtime.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/engine/UiThread.h"

namespace vitrina::engine {

namespace {

Runtime* g_current = nullptr;

// Throws when a runtime exists; the constructor calls it before it builds anything of its own.
std::unique_ptr<Screen> FirstScreen(Runtime& runtime) {
  if (g_current != nullptr) throw std::logic_error("only one Runtime may exist at a time");
  return std::make_unique<Screen>(runtime);
}

}  // namespace

// If FirstScreen throws, this destructor never runs, so g_current and the current waker still
// belong to the live runtime.
Runtime::Runtime() : screen_(FirstScreen(*this)) {
  g_current = this;
  LoopWaker::SetCurrent(&waker_);
}

Runtime::~Runtime() {
  // Components go first, while the services they may use in OnDestroy still exist.
  screen_.reset();
  // The systems go before the services, so objects their callables captured are destroyed while
  // services can still be looked up; g_current stays set until the end for the same reason.
  systems_.clear();
  ReleaseServices();
  LoopWaker::SetCurrent(nullptr);
  g_current = nullptr;
}

void Runtime::SetService(std::type_index type, std::shared_ptr<void> service) {
  const auto it = std::find_if(services_.begin(), services_.end(), [&](const auto& entry) { return entry.first == type; });
  if (it != services_.end()) {
    // The entry is erased before the old object is released, so a destructor that looks up its own
    // type finds null, not itself. A null service only removes the entry.
    std::shared_ptr<void> previous = std::move(it->second);
    services_.erase(it);
    previous.reset();
  }
  if (service) services_.emplace_back(type, std::move(service));
}

void* Runtime::FindService(std::type_index type) const {
  for (const auto& [registered, service] : services_) {
    if (registered == type) return service.get();
  }
  return nullptr;
}

void Runtime::ReleaseServices() {
  // One at a time from the last, each taken out before it goes, so a service that looks up
  // another while it is released finds only those registered before it.
  while (!services_.empty()) {
    std::shared_ptr<void> last = std::move(services_.back().second);
    services_.pop_back();
    last.reset();
  }
}

Runtime* Runtime::Current() { return g_current; }

Runtime::SystemId Runtime::AddSystem(FramePhase phase, std::function<void()> system) {
  // Ids start at 1 and are not reused, so RemoveSystem with an old id cannot hit a newer system.
  systems_.push_back({++last_system_, phase, std::move(system)});
  return last_system_;
}

void Runtime::RemoveSystem(SystemId id) {
  std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}

void Runtime::RunSystems(FramePhase phase) {
  // The copy lets a system add or remove systems while it runs: one added now waits for the next
  // run of its phase, and one removed by an earlier system is skipped by the check below.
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
  engine::UiThread::Check("Runtime::Step");
  assert(!in_frame_ && "Step is not reentrant");
  // Ends the frame however Step is left, and counts its time.
  struct FrameMark {
    Runtime& runtime;
    std::chrono::steady_clock::time_point started;
    ~FrameMark() {
      runtime.tasks_.SetInFrame(false, true);
      runtime.in_frame_ = false;
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      StepTimes& times = runtime.step_times_;
      // The first frame is kept apart so its time does not affect the longest of the others.
      if (times.steps++ == 0) {
        times.firstMs = ms;
      } else {
        times.longestAfterFirstMs = std::max(times.longestAfterFirstMs, ms);
        times.afterFirstMs.push_back(static_cast<float>(ms));
      }
    }
  };
  in_frame_ = true;
  frame_started_ = std::chrono::steady_clock::now();
  const FrameMark mark{*this, frame_started_};
  tasks_.SetInFrame(true, false);
  pacer_.BeginFrame();
  // Wakes made before this point are answered by this frame.
  waker_.Consume();
  time_.BeginFrame(seconds);
  RunSystems(FramePhase::Input);
  input_.BeginFrame(settings_.multiTouchEnabled);
  RunSystems(FramePhase::PointerEvents);
  screen_->RunStartsAndUpdates();
  if (main_thread_.DrainOnUiThread() > 0) pacer_.RequestNextFrame();
  // What a task did may be taken up by the steps of the next frames.
  if (tasks_.RunFrameTasks() > 0) pacer_.RequestNextFrame();
  RunSystems(FramePhase::Animation);
  // Runs before Draw so that elements marked during this frame are gone when it is drawn.
  screen_->ProcessDestructions();
  RunSystems(FramePhase::Draw);
  if (tasks_.RunEndOfFrameTasks() > 0) pacer_.RequestNextFrame();
  tasks_.SetInFrame(true, true);
  screen_->ProcessDestructions();
  // Comes last so that it also sees completions posted after the drain above.
  NotePending();
}

void Runtime::NotePending() {
  if (input_.active()) pacer_.NoteMotion();
  if (main_thread_.Pending() > 0) pacer_.RequestNextFrame();
  if (const std::optional<double> due = tasks_.SecondsUntilNextDue()) {
    if (*due <= 0) {
      pacer_.RequestNextFrame();
    } else if (time_.timeScale() > 0) {
      // Task time is scaled, the pacer's is real: a task due in 2 s at a time scale of 0.5 needs a
      // frame in 4 s. At scale 0 no frame is requested, which also avoids dividing by zero.
      pacer_.RequestFrameIn(*due / time_.timeScale());
    }
  }
}

std::chrono::microseconds Runtime::FrameShare() const {
  const int rate = settings_.targetFrameRate > 0 ? settings_.targetFrameRate : 60;
  const auto length = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(1.0 / rate));
  return pacer_.Share(length, std::chrono::steady_clock::now() - frame_started_, input_.active());
}

void Runtime::StepFrames(int frames, float seconds) {
  for (int i = 0; i < frames; ++i) Step(seconds);
}

void Runtime::RunRealtime(const std::function<bool()>& stop, long long max_frames) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point previous_start;
  for (long long frame = 0; max_frames <= 0 || frame < max_frames; ++frame) {
    const int rate = settings_.targetFrameRate > 0 ? settings_.targetFrameRate : 60;
    const auto frame_length = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    if (frame > 0) {
      const auto due = previous_start + std::chrono::duration_cast<Clock::duration>(pacer_.NextFrameAfter(frame_length));
      // The idle wait is used only when the pacer allows more than one frame length. It is not
      // repeated if it returns early; the loop goes on to the next frame.
      if (const auto now = Clock::now(); due > now && due > previous_start + frame_length) {
        if (idle_wait_) {
          idle_wait_(due - now);
        } else {
          waker_.Wait(due - now);
        }
      }
      // Keeps the minimum spacing after an early wake: at 60 frames per second, a wake 5 ms after
      // the last start still sleeps until about 16.7 ms. A time already past returns at once.
      std::this_thread::sleep_until(previous_start + frame_length);
    }
    const auto start = Clock::now();
    // previous_start is not yet set in the first frame, hence the nominal length. Later values
    // include any idle wait, so 500 ms between starts gives Step 0.5.
    const auto seconds = frame == 0 ? frame_length : start - previous_start;
    previous_start = start;
    Step(std::chrono::duration<float>(seconds).count());
    if (stop && stop()) return;
  }
}

}  // namespace vitrina::engine
