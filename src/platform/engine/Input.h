#pragma once

#include <vector>

#include "platform/engine/Geometry.h"

namespace vitrina::engine {

// One raw pointer sample. `pointerId` is 0 for the first touch, 1 and up for further touches,
// and -1 for the mouse's main button.
struct PointerSample {
  enum class Phase { Down, Move, Up };
  Phase phase = Phase::Down;
  int pointerId = 0;
  Vec2 position;
};

// Input state of the current frame. Backends and tests queue samples at any time on the UI
// thread; the frame's input phase makes them this frame's state.
class Input {
 public:
  void QueuePointer(PointerSample sample) { queued_pointer_.push_back(sample); }
  void QueueBackKey() { queued_back_ = true; }

  // True in the frame in which the back key was released.
  bool BackKeyUp() const { return back_key_up_; }
  const std::vector<PointerSample>& pointerSamples() const { return pointer_; }

  // Frame loop only. With multi-touch off, samples of further touches (id 1 and up) are dropped.
  void BeginFrame(bool multi_touch_enabled) {
    pointer_.clear();
    for (const PointerSample& sample : queued_pointer_) {
      if (multi_touch_enabled || sample.pointerId <= 0) pointer_.push_back(sample);
    }
    queued_pointer_.clear();
    back_key_up_ = queued_back_;
    queued_back_ = false;
  }

 private:
  std::vector<PointerSample> queued_pointer_;
  std::vector<PointerSample> pointer_;
  bool queued_back_ = false;
  bool back_key_up_ = false;
};

}  // namespace vitrina::engine
