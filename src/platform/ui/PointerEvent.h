#pragma once

#include "platform/engine/Geometry.h"

namespace vitrina::engine {
class Element;
}

namespace vitrina::ui {

// One pointer gesture as the event system hands it to receivers: the same object, updated, goes
// with every event of the gesture (press, drag begin, drag moves, drag end, release, tap), so what
// a receiver writes into it stays for the later events of that gesture. Positions are in screen
// pixels, y growing upwards. The element pointers are set by the event system and are valid during
// the delivery of an event.
struct PointerEvent {
  // 0 for the first touch, 1 and up for further touches, -1 for the mouse's main button.
  int pointerId = 0;
  engine::Vec2 position;
  // Movement since the previous event delivered for this gesture (for a drag begin: since the press).
  engine::Vec2 delta;
  // Where the press began. Receivers may rewrite it; the event system's drag threshold keeps
  // measuring from the true press position.
  engine::Vec2 pressPosition;
  // True from the drag begin until the gesture ends: a tap delivered with it set ends a drag.
  bool dragging = false;

  // The element that takes the tap of this gesture: the nearest one, from the pressed element up,
  // with a press or tap receiver. Cleared when a drag begins on another element.
  engine::Element* pointerPress = nullptr;
  // The element chosen as pointerPress at the press; unlike it, kept when a drag begins elsewhere,
  // so a drag receiver can still hand a short drag on as a tap.
  engine::Element* selectedElement = nullptr;
  // The element that receives the drag events: the nearest one, from the pressed element up, with
  // a drag receiver.
  engine::Element* pointerDrag = nullptr;
  // The topmost element under the pointer at the press, and at the release for a release or tap.
  engine::Element* pointerCurrent = nullptr;
};

}  // namespace vitrina::ui
