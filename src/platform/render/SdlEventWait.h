#pragma once

#include <cstdint>
#include <thread>

#include "platform/engine/Runtime.h"

namespace vitrina::render {

// In a window, the frame loop's wait between frames (Runtime::SetIdleWait) is SDL's wait for
// events, so input and window events end it; a thread of its own turns every wake of the runtime's
// LoopWaker (a post, a signal, another thread) into an SDL event, which ends it too. The event is
// of a type of its own that the input backend ignores. Made and destroyed on the UI thread with
// SDL's video running; while it lives it is the only reader of the waker.
class SdlEventWait {
 public:
  explicit SdlEventWait(engine::Runtime& runtime);
  ~SdlEventWait();
  SdlEventWait(const SdlEventWait&) = delete;
  SdlEventWait& operator=(const SdlEventWait&) = delete;

 private:
  void Relay();

  engine::Runtime& runtime_;
  std::uint32_t wakeEvent_;
  int stop_ = -1;  // an eventfd that ends the relay
  std::thread relay_;
};

}  // namespace vitrina::render
