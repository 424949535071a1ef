#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/engine/LoopWaker.h"

namespace vitrina::engine {

// The one way results of background work reach the UI thread.
// Workers call Post() from any thread; the frame loop calls DrainOnUiThread() once a frame,
// which runs the queued completions one at a time, each to its end before the next.
// A completion posted while the queue drains runs in the next frame. Each post wakes the frame
// loop's waker given at construction (see LoopWaker), so a loop waiting between frames runs the
// completion without delay. A completion that throws
// is logged as an error naming what was running and the exception; the next one still runs.
class MainThreadQueue {
 public:
  using Completion = std::function<void()>;

  // `waker`: woken by every post; null for none. It must outlive the queue.
  explicit MainThreadQueue(const LoopWaker* waker = nullptr) : waker_(waker) {}

  // Any thread. Never runs `completion` itself.
  void Post(Completion completion);

  // UI thread only. Returns how many completions ran.
  std::size_t DrainOnUiThread();

  std::size_t Pending() const;

  // Any thread: blocks until something is posted or `timeout` passes, without missing a post
  // made just before. For loops that step frames on a manual clock and wait for background work
  // between them (tests, benchmarks); Runtime::RunRealtime paces itself and does not use it.
  void WaitForPost(std::chrono::milliseconds timeout);

 private:
  const LoopWaker* waker_;
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<Completion> queue_;
};

}  // namespace vitrina::engine
