#pragma once

#include "platform/engine/Geometry.h"

namespace vitrina::engine {

// Implemented by a component on a root element whose canvas is measured in other units than
// screen pixels (a camera with a canvas scale): the size of that canvas, which is the rectangle
// the root's anchors refer to. A root without one lays out in the screen's pixels. UI thread only.
class CanvasSpace {
 public:
  virtual ~CanvasSpace() = default;
  virtual Vec2 CanvasSize() const = 0;
};

}  // namespace vitrina::engine
