#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <functional>
#include <memory>
#include <thread>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/FramePacer.h"
#include "platform/engine/FrameTime.h"
#include "platform/engine/Input.h"
#include "platform/engine/LoopWaker.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ScreenSettings.h"
#include "platform/engine/Tasks.h"

namespace vitrina::engine {

// The phases of one frame at which platform systems hook in, in frame order.
enum class FramePhase { Input, PointerEvents, Animation, Draw };

// The platform instance: the screen, time, input, screen settings, the UI-thread completion
// queue, frame-loop tasks and the services other platform parts register (the HTTP client, the
// sound sink...). One frame, in order (Step):
//   1. time advances; input backends run (FramePhase::Input) and the frame's input is taken;
//   2. the pointer event system delivers events (FramePhase::PointerEvents);
//   3. start steps due, then per-frame steps of enabled components;
//   4. completions of background work, one at a time (MainThreadQueue);
//   5. frame-loop tasks that are due;
//   6. animation state machines advance and report state exits (FramePhase::Animation);
//   7. destruction of what was marked, and a pending screen reload;
//   8. drawing (FramePhase::Draw), so a frame shows the state its steps left;
//   9. end-of-frame tasks, which wait until the frame has been drawn, then destruction of what
//      they marked.
// At most one Runtime exists at a time (constructing a second throws std::logic_error); Current()
// returns it. UI thread only, except mainThread().Post, waker().Wake() and LoopWaker::WakeCurrent()
// (any thread, and a signal handler: see LoopWaker).
//
// Pacing (RunRealtime): the steps run at the target rate while anything is pending and for a few
// frames after (see FramePacer); then the loop waits until the next frame-loop task is due, a time
// asked for with pacer().RequestFrameIn comes, or it is woken: by a post to mainThread(), by
// waker().Wake() (from any thread or a signal handler), or by the input backend's own wait
// (SetIdleWait). Pending, as the runtime sees it itself: input this frame or a pointer held down,
// completions that ran or are queued, a task that ran or waits for the next frame. Other systems tell
// the pacer what they need (an animation that runs, a frame that drew, a caret's next blink).
class Runtime {
 public:
  using SystemId = std::uint64_t;

  // Throws std::logic_error when another Runtime exists.
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The live runtime, or null when none exists.
  static Runtime* Current();
  // The thread that made this runtime: its UI thread (see UiThread).
  std::thread::id uiThread() const { return ui_thread_; }

  Screen& screen() { return *screen_; }
  FrameTime& time() { return time_; }
  Input& input() { return input_; }
  ScreenSettings& screenSettings() { return settings_; }
  MainThreadQueue& mainThread() { return main_thread_; }
  TaskScheduler& tasks() { return tasks_; }
  FramePacer& pacer() { return pacer_; }
  const LoopWaker& waker() const { return waker_; }

  // How RunRealtime waits between frames when nothing is pending: it must return once `timeout`
  // has passed or the waker is woken, and may return earlier. By default it waits on the waker
  // (LoopWaker::Wait); a window's input backend sets a wait that also returns on its own events,
  // and resets the default with an empty function.
  using IdleWait = std::function<void(std::chrono::nanoseconds timeout)>;
  void SetIdleWait(IdleWait wait) { idle_wait_ = std::move(wait); }

  SystemId AddSystem(FramePhase phase, std::function<void()> system);
  void RemoveSystem(SystemId id);

  // Runs one frame that lasted `seconds` of real time (a manual clock). When a step of the frame
  // throws, the exception leaves Step with the frame ended (InFrame() false), so the next Step
  // can run.
  void Step(float seconds = 1.0f / 60.0f);
  void StepFrames(int frames, float seconds = 1.0f / 60.0f);
  // Runs frames on the real clock until `stop` returns true after a frame or `max_frames` frames
  // have run (0: no limit). Frames start at most at the target frame rate: each starts at least
  // 1/targetFrameRate s (60 when unset) after the one before, the thread sleeping until then
  // whatever is posted meanwhile (a completion posted during the sleep runs in the next frame),
  // so work that posts itself again cannot spin frames back to back; a frame that overran is
  // followed at once. When nothing is pending the next frame waits longer (see Pacing above), and
  // a wake ends that wait at once (still no sooner than one frame length after the last frame
  // began). Each frame's time is the real time since the previous frame began (one frame length
  // for the first).
  void RunRealtime(const std::function<bool()>& stop, long long max_frames);
  bool InFrame() const { return in_frame_; }
  // The current frame's share of UI-thread time for work budgeted per frame (see
  // FramePacer::Share): small while the user touches the screen or something moves, the frame's
  // spare time otherwise.
  std::chrono::microseconds FrameShare() const;

  // The UI-thread time of the frames run so far (Step), for the run's figures.
  struct StepTimes {
    long long steps = 0;
    double firstMs = 0;              // the first frame
    double longestAfterFirstMs = 0;  // the longest of the others
    std::vector<float> afterFirstMs;  // every frame after the first, in order
  };
  const StepTimes& stepTimes() const { return step_times_; }

  // Services: one shared object per type, owned by the runtime and released after the screen,
  // in reverse order of registration (so a service may use those registered before it until it
  // goes). Setting a type again releases its previous object and registers the new one last.
  template <typename T>
  void SetService(std::shared_ptr<T> service) {
    SetService(std::type_index(typeid(T)), std::move(service));
  }
  template <typename T>
  T* Service() const {
    return static_cast<T*>(FindService(std::type_index(typeid(T))));
  }

 private:
  void RunSystems(FramePhase phase);
  // After a frame's steps: tells the pacer what the runtime itself sees pending.
  void NotePending();
  void SetService(std::type_index type, std::shared_ptr<void> service);
  void* FindService(std::type_index type) const;
  void ReleaseServices();

  FrameTime time_;
  Input input_;
  ScreenSettings settings_;
  LoopWaker waker_;
  MainThreadQueue main_thread_{&waker_};
  FramePacer pacer_;
  IdleWait idle_wait_;
  std::thread::id ui_thread_ = std::this_thread::get_id();
  TaskScheduler tasks_{time_};
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;  // in registration order
  struct System {
    SystemId id;
    FramePhase phase;
    std::function<void()> run;
  };
  std::vector<System> systems_;
  SystemId last_system_ = 0;
  bool in_frame_ = false;
  std::chrono::steady_clock::time_point frame_started_;
  StepTimes step_times_;
  std::unique_ptr<Screen> screen_;
};

}  // namespace vitrina::engine
