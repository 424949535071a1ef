#pragma once

#include <functional>

#include "platform/engine/Tasks.h"

namespace vitrina::engine {
class Component;
}

namespace vitrina::media {

// Tells when a stream stalls: while armed, `timeout` seconds of scaled frame time with no
// Progress call runs onStall once, and the watch disarms. It waits as a frame-loop task of its
// host component, so it fires on time however seldom frames are drawn, and it ends with the
// host's tasks (when the host is disabled or destroyed) without calling back; the host disarms it
// when it is disabled. UI thread only.
class StallWatch {
 public:
  static constexpr double kDefaultTimeoutSeconds = 15;

  StallWatch(engine::Component& host, std::function<void()> onStall);
  StallWatch(const StallWatch&) = delete;
  StallWatch& operator=(const StallWatch&) = delete;

  double timeout() const { return timeout_; }
  // Values of 0 or less are ignored. Takes effect from the next Arm or Progress.
  void SetTimeout(double seconds);

  // Starts counting from now, armed or not.
  void Arm();
  void Disarm();
  // The stream moved: the count starts again from now. Nothing while disarmed.
  void Progress();

 private:
  engine::Wait Step();
  double Now() const;

  engine::Component& host_;
  std::function<void()> onStall_;
  double timeout_ = kDefaultTimeoutSeconds;
  double last_ = 0;
  engine::TaskId task_ = 0;
};

}  // namespace vitrina::media
