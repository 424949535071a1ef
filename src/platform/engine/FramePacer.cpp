/*
 * Turns a frame's requests into the wait before the next one: BeginFrame clears them and
 * NextFrameAfter reads them, once per frame because a call can use up a settle frame.
 */
#include "platform/engine/FramePacer.h"

#include <algorithm>

namespace vitrina::engine {

void FramePacer::RequestFrameIn(double seconds) {
  if (seconds <= 0) {
    next_frame_ = true;
    return;
  }
  within_ = within_ ? std::min(*within_, seconds) : seconds;
}

void FramePacer::BeginFrame() {
  next_frame_ = false;
  // Copied before the reset, so moving() outlasts the motion by one frame.
  last_motion_ = motion_;
  motion_ = false;
  within_.reset();
}

std::chrono::microseconds FramePacer::Share(std::chrono::nanoseconds frameLength, std::chrono::nanoseconds elapsed,
                                            bool touched) const {
  if (touched || moving()) return kBusyShare;
  // With a 16 ms frame, 5 ms elapsed lends 10 ms; 15 ms elapsed leaves 0, so kBusyShare applies.
  return std::max(kBusyShare, std::chrono::duration_cast<std::chrono::microseconds>(frameLength - elapsed) - kLendMargin);
}

std::chrono::nanoseconds FramePacer::NextFrameAfter(std::chrono::nanoseconds frameLength) {
  if (next_frame_) {
    settle_ = kSettleFrames;
    return frameLength;
  }
  if (settle_ > 0) {
    --settle_;
    return frameLength;
  }
  std::chrono::nanoseconds wait = idle_step_;
  // Rounding up keeps the converted wait from falling short of the requested time.
  if (within_) wait = std::min(wait, std::chrono::ceil<std::chrono::nanoseconds>(std::chrono::duration<double>(*within_)));
  return std::max(wait, frameLength);
}

}  // namespace vitrina::engine
