/*
 * Turns the stop signals into a stored number plus a wake-up call. The constructor fills the
 * shared atomics before it installs the handler, since a signal may arrive at once; the destructor
 * restores the old handling before it clears them.
 */
#include "platform/os/StopSignals.h"

#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cerrno>

namespace vitrina::os {

namespace {

constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

// Lock-free atomics, so that the handler may use them.
std::atomic<int> g_received{0};
std::atomic<StopSignals::Wake> g_wake{nullptr};
std::atomic<bool> g_live{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<StopSignals::Wake>::is_always_lock_free);

}  // namespace

StopSignals::StopSignals(Wake wake) {
  [[maybe_unused]] const bool another = g_live.exchange(true);
  assert(!another && "only one StopSignals may live at a time");
  g_received.store(0);
  g_wake.store(wake);
  struct sigaction action = {};
  action.sa_handler = &StopSignals::OnSignal;
  // SA_RESTART: the other threads' system calls go on rather than fail with EINTR.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  // Blocks all three while the handler runs, so that it is not interrupted by itself on the same
  // thread.
  for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
  for (int i = 0; i < 3; ++i) {
    // Skipped signals keep installed_ false, so the destructor leaves them alone.
    if (sigaction(kSignals[i], nullptr, &previous_[i]) != 0 || previous_[i].sa_handler == SIG_IGN) continue;
    installed_[i] = sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

StopSignals::~StopSignals() {
  for (int i = 0; i < 3; ++i) {
    if (installed_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
  }
  g_wake.store(nullptr);
  g_live.store(false);
}

int StopSignals::received() noexcept { return g_received.load(); }

void StopSignals::OnSignal(int signal) {
  const int saved_errno = errno;
  int first = 0;
  // The exchange succeeds only from 0; otherwise it loads the stored signal into `first`. SIGINT
  // (2) followed by SIGTERM exits with 130.
  if (!g_received.compare_exchange_strong(first, signal)) _exit(ExitStatus(first));
  if (const Wake wake = g_wake.load()) wake();
  // The interrupted code may be about to read errno.
  errno = saved_errno;
}

}  // namespace vitrina::os
