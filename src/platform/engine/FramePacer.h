#pragma once

#include <chrono>
#include <optional>

namespace vitrina::engine {

// Decides when the frame loop's next frame is due (Runtime::RunRealtime). A frame in which
// anything was pending asks for the next at the target rate; so do the few frames after it, so
// that a change which takes effect over several frames (a flag one step sets and the next step
// reads) runs its course. After those, the loop waits for the earliest time asked for, and at
// most kIdleStep, or until woken (input, a post to the UI thread, LoopWaker::Wake).
//
// What counts as pending is told by whoever knows it, during the frame: RequestNextFrame (input
// arrived, completions ran or wait, a task waits for the next frame, an animation runs, a picture
// was drawn, playback needs steps) and RequestFrameIn (a task's seconds, a caret's next blink).
// UI thread only.
class FramePacer {
 public:
  // Frames run at the target rate after the last frame that asked for the next one.
  static constexpr int kSettleFrames = 8;
  // The longest wait between two frames when nothing is asked for.
  static constexpr std::chrono::milliseconds kIdleStep{250};
  void SetIdleStep(std::chrono::nanoseconds step) { idle_step_ = step; }

  // The current frame needs the next one at the target rate.
  void RequestNextFrame() { next_frame_ = true; }
  // Something moves on screen in the current frame (an animation, a scroll, a frame drawn): as
  // RequestNextFrame, and the frame lends no time (Share).
  void NoteMotion() {
    next_frame_ = true;
    motion_ = true;
  }
  // Whether this frame or the one before it noted motion.
  bool moving() const { return motion_ || last_motion_; }

  // The share of UI-thread time that work budgeted per frame (the refresh's writes) may take in a
  // frame of `frameLength` that has run for `elapsed`: kBusyShare while `touched` (a pointer held
  // or input this frame) or moving(), so that no step then runs much over twice that; otherwise
  // the frame lends what is left of its length after kLendMargin, never less than kBusyShare.
  static constexpr std::chrono::microseconds kBusyShare{2000};
  static constexpr std::chrono::microseconds kLendMargin{1000};
  std::chrono::microseconds Share(std::chrono::nanoseconds frameLength, std::chrono::nanoseconds elapsed, bool touched) const;
  // The current frame needs a frame no later than `seconds` of real time after it began
  // (0 or less: the next frame at the target rate).
  void RequestFrameIn(double seconds);

  // Frame loop only: a frame begins; what the last one asked for is forgotten.
  void BeginFrame();
  // Frame loop only, after a frame: how long after that frame's start the next frame is due,
  // given the target rate's frame length.
  std::chrono::nanoseconds NextFrameAfter(std::chrono::nanoseconds frameLength);

  // Whether the frame that ran last asked for the next at the target rate.
  bool nextFrameRequested() const { return next_frame_; }

 private:
  bool next_frame_ = true;
  bool motion_ = false;
  bool last_motion_ = false;
  std::optional<double> within_;  // the earliest RequestFrameIn of the frame, in seconds
  int settle_ = kSettleFrames;
  std::chrono::nanoseconds idle_step_ = kIdleStep;
};

}  // namespace vitrina::engine
