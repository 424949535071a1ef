/*
 * Lets one SDL wait on the UI thread end for SDL events and runtime wakes alike. The relay thread
 * blocks in poll and pushes an SDL event for a wake it consumes. Teardown removes the wait,
 * signals the eventfd and joins the thread before closing the descriptor it polls.
 */
#include "platform/render/SdlEventWait.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace vitrina::render {

SdlEventWait::SdlEventWait(engine::Runtime& runtime)
    : runtime_(runtime), wakeEvent_(SDL_RegisterEvents(1)), stop_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (stop_ < 0) throw std::system_error(errno, std::generic_category(), "the event wait's eventfd");
  relay_ = std::thread([this] { Relay(); });
  runtime_.SetIdleWait([](std::chrono::nanoseconds timeout) {
    // Rounding up and the floor of 1 keep a short timeout from becoming zero: 0.2 ms waits 1 ms,
    // while 90 s is cut to 60,000 ms.
    const auto ms = std::clamp<long long>(std::chrono::ceil<std::chrono::milliseconds>(timeout).count(), 1, 60'000);
    // The null event leaves whatever ended the wait in SDL's queue for SdlInput::Poll to read.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
  });
}

SdlEventWait::~SdlEventWait() {
  runtime_.SetIdleWait({});
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(stop_, &one, sizeof one);
  relay_.join();
  close(stop_);
  // A wake the relay took and had no time to hand on is handed to the waker's next reader.
  runtime_.waker().Wake();
}

void SdlEventWait::Relay() {
  const engine::LoopWaker& waker = runtime_.waker();
  for (;;) {
    pollfd fds[2] = {{waker.fd(), POLLIN, 0}, {stop_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if ((fds[1].revents & POLLIN) != 0) return;
    if ((fds[0].revents & POLLIN) != 0 && waker.Consume()) {
      SDL_Event event{};
      event.type = wakeEvent_;
      SDL_PushEvent(&event);
    }
  }
}

}  // namespace vitrina::render
