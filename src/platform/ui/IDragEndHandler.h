#pragma once

#include "platform/ui/PointerEvent.h"

namespace vitrina::ui {

// A receiver of the event sent when a drag ends: the pointer is released.
// Implemented by components; the event system and ExecuteEvents deliver it. UI thread only.
class IDragEndHandler {
 public:
  virtual ~IDragEndHandler() = default;
  virtual void OnEndDrag(PointerEvent& event) = 0;

  static void Deliver(IDragEndHandler& receiver, PointerEvent& event) { receiver.OnEndDrag(event); }
};

}  // namespace vitrina::ui
