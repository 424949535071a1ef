#pragma once

#include "platform/ui/PointerEvent.h"

namespace vitrina::ui {

// A receiver of the event sent when a drag begins: the pointer has moved the drag threshold away
// from its press position.
// Implemented by components; the event system and ExecuteEvents deliver it. UI thread only.
class IDragBeginHandler {
 public:
  virtual ~IDragBeginHandler() = default;
  virtual void OnBeginDrag(PointerEvent& event) = 0;

  static void Deliver(IDragBeginHandler& receiver, PointerEvent& event) { receiver.OnBeginDrag(event); }
};

}  // namespace vitrina::ui
