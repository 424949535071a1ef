#pragma once

#include <chrono>

namespace vitrina::engine {

// Wakes the frame loop from its wait between frames (Runtime::RunRealtime).
//
// Wake() may be called from any thread and from a signal handler: it is async-signal-safe (one
// write(2) to an eventfd, no lock, no allocation) and never blocks. A wake made while the loop is
// not waiting is kept, so the loop's next wait returns at once: a wake is never lost. WakeCurrent()
// wakes the waker of the live runtime, for a signal handler that holds no reference to it; it is
// async-signal-safe too and does nothing when no runtime exists.
//
// Wait() and Consume() belong to whatever waits for the loop (the loop itself, or an input
// backend that waits on its own events and relays this one's). Copies are deleted.
class LoopWaker {
 public:
  // Throws std::system_error when the eventfd cannot be made.
  LoopWaker();
  ~LoopWaker();
  LoopWaker(const LoopWaker&) = delete;
  LoopWaker& operator=(const LoopWaker&) = delete;

  // Any thread, or a signal handler.
  void Wake() const noexcept;
  static void WakeCurrent() noexcept;

  // Waits until a wake is pending or `timeout` passes (a timeout of 0 or less only looks), then
  // consumes the pending wakes. True when woken.
  bool Wait(std::chrono::nanoseconds timeout) const;
  // Consumes the pending wakes without waiting; true when there were any.
  bool Consume() const;
  // The eventfd, readable while a wake is pending, for a backend that polls it with its own.
  int fd() const { return fd_; }

  // Runtime only: makes this the waker WakeCurrent wakes (or none, with null).
  static void SetCurrent(const LoopWaker* waker) noexcept;

 private:
  int fd_ = -1;
};

}  // namespace vitrina::engine
