#pragma once

#include <algorithm>
#include <string>
#include <utility>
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

// Keyboard input meant for the focused text field, in the order it came: committed text (UTF-8,
// possibly several characters), the text of a composition in progress (an input method's
// pre-edit; empty when the composition ends or is cancelled), or an editing key.
struct TextInputEvent {
  enum class Kind { Text, Composition, Key };
  enum class Key { Backspace, Delete, Enter, Left, Right, Home, End };
  Kind kind = Kind::Text;
  std::string text;
  Key key = Key::Enter;
};

// Input state of the current frame. Backends and tests queue samples at any time on the UI
// thread; the frame's input phase makes them this frame's state.
class Input {
 public:
  void QueuePointer(PointerSample sample) { queued_pointer_.push_back(sample); }
  void QueueBackKey() { queued_back_ = true; }
  void QueueText(std::string utf8) { queued_text_.push_back({TextInputEvent::Kind::Text, std::move(utf8)}); }
  void QueueComposition(std::string utf8) { queued_text_.push_back({TextInputEvent::Kind::Composition, std::move(utf8)}); }
  void QueueEditKey(TextInputEvent::Key key) { queued_text_.push_back({TextInputEvent::Kind::Key, {}, key}); }

  // True in the frame in which the back key was released.
  bool BackKeyUp() const { return back_key_up_; }
  const std::vector<PointerSample>& pointerSamples() const { return pointer_; }
  const std::vector<TextInputEvent>& textEvents() const { return text_; }
  // True when this frame took any input (a pointer sample, the back key, text), or a pointer is
  // held down.
  bool active() const { return !pointer_.empty() || back_key_up_ || !text_.empty() || !held_.empty(); }

  // Frame loop only. With multi-touch off, samples of further touches (id 1 and up) are dropped.
  void BeginFrame(bool multi_touch_enabled) {
    pointer_.clear();
    for (const PointerSample& sample : queued_pointer_) {
      if (!multi_touch_enabled && sample.pointerId > 0) continue;
      pointer_.push_back(sample);
      std::erase(held_, sample.pointerId);
      if (sample.phase != PointerSample::Phase::Up) held_.push_back(sample.pointerId);
    }
    queued_pointer_.clear();
    back_key_up_ = queued_back_;
    queued_back_ = false;
    text_ = std::move(queued_text_);
    queued_text_.clear();
  }

 private:
  std::vector<PointerSample> queued_pointer_;
  std::vector<PointerSample> pointer_;
  std::vector<TextInputEvent> queued_text_;
  std::vector<TextInputEvent> text_;
  std::vector<int> held_;  // pointers down at the end of the frame's samples
  bool queued_back_ = false;
  bool back_key_up_ = false;
};

}  // namespace vitrina::engine
