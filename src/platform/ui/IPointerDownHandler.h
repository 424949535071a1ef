#pragma once

#include "platform/ui/PointerEvent.h"

namespace vitrina::ui {

// A receiver of the event sent when the pointer is pressed over the element or a descendant.
// Implemented by components; the event system and ExecuteEvents deliver it. UI thread only.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEvent& event) = 0;

  static void Deliver(IPointerDownHandler& receiver, PointerEvent& event) { receiver.OnPointerDown(event); }
};

}  // namespace vitrina::ui
