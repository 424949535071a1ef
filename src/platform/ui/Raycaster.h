#pragma once

#include "platform/engine/Geometry.h"

namespace vitrina::engine {
class Element;
class Screen;
}  // namespace vitrina::engine

namespace vitrina::ui {

// Pointer hit tests over the screen's elements, in reverse drawing order: later roots and later
// siblings are on top of earlier ones, children on top of their parent. Every element with a
// non-empty rectangle is a target where it is drawn (Element::ContainsCanvasPoint: scale,
// rotation and offsets honoured). Left out, each with its whole
// subtree: inactive or destroyed elements, elements of opacity 0 (they draw nothing), elements
// whose enabled CanvasGroup does not block raycasts, and, for points outside its rectangle, the
// subtree of an element with an enabled RectMask. A root carrying an enabled Camera is tested with
// the point seen through that camera; other roots are screen overlays. UI thread only.
class Raycaster {
 public:
  // The topmost element under `point`, or null.
  static engine::Element* Raycast(const engine::Screen& screen, engine::Vec2 point);
};

}  // namespace vitrina::ui
