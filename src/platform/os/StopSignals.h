#pragma once

#include <csignal>

namespace vitrina::os {

// SIGINT, SIGTERM and SIGHUP as a request to stop the run, while an instance lives.
//
// The first of them that arrives is kept (received()) and `wake` is called, so that a frame loop
// that waits wakes up, sees the request and ends at its next step; the run then ends as it ends
// any other way (its stores closed, its refresh rolled back) and exits with ExitStatus(). A second
// one that arrives before the process has ended ends it at once (_exit) with the first one's
// status. A signal that the process started with ignored stays ignored (a background job of a
// non-interactive shell starts with SIGINT ignored, one under nohup with SIGHUP ignored).
//
// `wake` runs inside the signal handler, on whichever thread the signal interrupts: it must be
// async-signal-safe (no lock, no allocation; a write(2) is fine). At most one instance at a time,
// made and destroyed on the UI thread; the destructor gives the three signals back the handling
// they had before. received() is any thread's, and a signal handler's.
class StopSignals {
 public:
  using Wake = void (*)() noexcept;

  explicit StopSignals(Wake wake = nullptr);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The first stop signal received since the instance was made; 0 when none.
  static int received() noexcept;
  // The exit status of a run stopped by `signal`: 128 + its number (130, 143, 129).
  static constexpr int ExitStatus(int signal) { return 128 + signal; }

 private:
  static void OnSignal(int signal);

  struct sigaction previous_[3] = {};
  bool installed_[3] = {};
};

}  // namespace vitrina::os
