#pragma once

#include "platform/ui/PointerEvent.h"

namespace vitrina::ui {

// A receiver of the event sent when the pointer that pressed the element is released, or moves
// off into a drag that another element takes.
// Implemented by components; the event system and ExecuteEvents deliver it. UI thread only.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEvent& event) = 0;

  static void Deliver(IPointerUpHandler& receiver, PointerEvent& event) { receiver.OnPointerUp(event); }
};

}  // namespace vitrina::ui
