#include "platform/engine/LoopWaker.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace vitrina::engine {

namespace {

// The live runtime's eventfd, -1 when none: a lock-free atomic, so a signal handler may read it.
std::atomic<int> g_current_fd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void WakeFd(int fd) noexcept {
  if (fd < 0) return;
  const std::uint64_t one = 1;
  // A full counter (never reached in practice) or an interrupted write leaves the fd readable,
  // which is all a wake needs.
  [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
}

}  // namespace

LoopWaker::LoopWaker() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "the frame loop's eventfd");
}

LoopWaker::~LoopWaker() {
  int expected = fd_;
  g_current_fd.compare_exchange_strong(expected, -1);
  close(fd_);
}

void LoopWaker::Wake() const noexcept { WakeFd(fd_); }

void LoopWaker::WakeCurrent() noexcept { WakeFd(g_current_fd.load()); }

void LoopWaker::SetCurrent(const LoopWaker* waker) noexcept { g_current_fd.store(waker != nullptr ? waker->fd_ : -1); }

bool LoopWaker::Wait(std::chrono::nanoseconds timeout) const {
  pollfd entry{fd_, POLLIN, 0};
  // Rounded up, so a wait of a fraction of a millisecond still waits.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
  const int result = poll(&entry, 1, ms <= 0 ? 0 : static_cast<int>(std::min<long long>(ms, 60'000)));
  return result > 0 && Consume();
}

bool LoopWaker::Consume() const {
  std::uint64_t count = 0;
  return read(fd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count) && count > 0;
}

}  // namespace vitrina::engine
