#pragma once

#include "platform/ui/PointerEvent.h"

namespace vitrina::ui {

// A receiver of the event sent when the pointer moves during a drag.
// Implemented by components; the event system and ExecuteEvents deliver it. UI thread only.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEvent& event) = 0;

  static void Deliver(IDragHandler& receiver, PointerEvent& event) { receiver.OnDrag(event); }
};

}  // namespace vitrina::ui
