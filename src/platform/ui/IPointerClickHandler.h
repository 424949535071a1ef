#pragma once

#include "platform/ui/PointerEvent.h"

namespace vitrina::ui {

// A receiver of taps: the pointer is released over the element that took its press.
// PointerEvent::dragging is set for a tap that ends a drag.
// Implemented by components; the event system and ExecuteEvents deliver it. UI thread only.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEvent& event) = 0;

  static void Deliver(IPointerClickHandler& receiver, PointerEvent& event) { receiver.OnPointerClick(event); }
};

}  // namespace vitrina::ui
