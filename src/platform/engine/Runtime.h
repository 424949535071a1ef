#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/engine/FrameTime.h"
#include "platform/engine/Input.h"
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
//   7. end-of-frame tasks;
//   8. destruction of what was marked, and a pending screen reload;
//   9. drawing (FramePhase::Draw), last, so a frame shows the state the frame ended in.
// At most one Runtime exists at a time; Current() returns it. UI thread only, except mainThread().Post.
class Runtime {
 public:
  using SystemId = std::uint64_t;

  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The live runtime, or null when none exists.
  static Runtime* Current();

  Screen& screen() { return *screen_; }
  FrameTime& time() { return time_; }
  Input& input() { return input_; }
  ScreenSettings& screenSettings() { return settings_; }
  MainThreadQueue& mainThread() { return main_thread_; }
  TaskScheduler& tasks() { return tasks_; }

  SystemId AddSystem(FramePhase phase, std::function<void()> system);
  void RemoveSystem(SystemId id);

  // Runs one frame that lasted `seconds` of real time (a manual clock).
  void Step(float seconds = 1.0f / 60.0f);
  void StepFrames(int frames, float seconds = 1.0f / 60.0f);
  // Runs frames on the real clock, at the target frame rate, until `stop` returns true after a
  // frame or `max_frames` frames have run (0: no limit).
  void RunRealtime(const std::function<bool()>& stop, long long max_frames);
  bool InFrame() const { return in_frame_; }

  // Services: one shared object per type, owned by the runtime and released after the screen.
  template <typename T>
  void SetService(std::shared_ptr<T> service) {
    services_[std::type_index(typeid(T))] = std::move(service);
  }
  template <typename T>
  T* Service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  void RunSystems(FramePhase phase);

  FrameTime time_;
  Input input_;
  ScreenSettings settings_;
  MainThreadQueue main_thread_;
  TaskScheduler tasks_{time_};
  std::map<std::type_index, std::shared_ptr<void>> services_;
  struct System {
    SystemId id;
    FramePhase phase;
    std::function<void()> run;
  };
  std::vector<System> systems_;
  SystemId last_system_ = 0;
  bool in_frame_ = false;
  std::unique_ptr<Screen> screen_;
};

}  // namespace vitrina::engine
