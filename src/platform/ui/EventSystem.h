#pragma once

#include <map>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/PointerEvent.h"

namespace vitrina::ui {

class TextInput;

// The UI input dispatcher: turns the frame's pointer samples (engine::Input) into pointer events,
// in the frame's pointer-event phase, one sample at a time in the order they came. A runtime
// service; Install it once, at start.
//
// Per pointer, a gesture runs from press to release:
//   press:   the topmost element under the pointer (Raycaster) is pressed; IPointerDownHandler
//            goes to the nearest receiver from it up; that element, or else the nearest tap
//            receiver, becomes pointerPress. The nearest element with any drag receiver becomes
//            pointerDrag.
//   move:    once the pointer is `dragThreshold` pixels or more from the press position, the drag
//            begins (IDragBeginHandler on pointerDrag); when pointerPress is another element it
//            gets IPointerUpHandler and loses the tap. Later moves send IDragHandler to pointerDrag.
//   release: IPointerUpHandler to pointerPress; a tap (IPointerClickHandler) to pointerPress when
//            the topmost element under the release has it as its nearest tap receiver; then, after
//            a drag, IDragEndHandler to pointerDrag. A tap after a drag comes with `dragging` set.
// Events go to the receivers on the element itself (ExecuteEvents::Execute); a receiver passes
// them on with ExecuteEvents::ExecuteHierarchy. Samples of a pointer that was not pressed while
// the dispatcher was enabled are ignored.
//
// It also keeps the text input focus: the frame's text input events (engine::Input) go to the
// focused TextInput after the pointer samples, and a press anywhere outside the focused field
// ends its editing. UI thread only.
class EventSystem {
 public:
  static constexpr float kDefaultDragThreshold = 10;

  explicit EventSystem(engine::Runtime& runtime);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The runtime's dispatcher, created and registered as a service if there is none yet.
  static EventSystem& Install(engine::Runtime& runtime);
  // The dispatcher of the live runtime, or null.
  static EventSystem* Current();

  // While disabled nothing is processed: samples are dropped and gestures in progress are
  // forgotten without further events. Disabling it from inside a receiver stops the delivery
  // of the events that would have followed.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Pixels the pointer must move from its press position before a drag begins.
  float dragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  // The text field holding the focus, or null. TextInput::Focus and EndEdit set it.
  TextInput* focusedInput() const;
  void SetFocusedInput(TextInput* input);

  // True while a gesture of this pointer is in progress.
  bool IsPointerPressed(int pointerId) const { return gestures_.count(pointerId) > 0; }
  // True while a gesture holds `element` as its pointerPress (pressed and not yet dragged away).
  bool IsHeldDown(const engine::Element& element) const;

 private:
  class Tracked {
   public:
    void Set(engine::Element* element);
    engine::Element* Get() const;

   private:
    engine::Element* element_ = nullptr;
    std::weak_ptr<void> life_;
  };
  struct Gesture {
    PointerEvent event;
    engine::Vec2 truePress;
    engine::Vec2 lastDelivered;
    Tracked press;
    Tracked selected;
    Tracked drag;
    Tracked current;
    bool eligibleForClick = true;
  };

  void ProcessFrame();
  void DeliverText();
  void Press(int pointerId, engine::Vec2 position);
  void Move(Gesture& gesture, engine::Vec2 position);
  void Release(int pointerId, engine::Vec2 position);
  template <typename Handler>
  bool Deliver(Gesture& gesture, engine::Element* target);

  engine::Runtime& runtime_;
  engine::Runtime::SystemId system_;
  std::map<int, Gesture> gestures_;
  engine::WeakRef<TextInput> focused_;
  bool enabled_ = true;
  bool processing_ = false;
  float dragThreshold_ = kDefaultDragThreshold;
};

}  // namespace vitrina::ui
