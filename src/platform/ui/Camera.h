#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"

namespace vitrina::engine {
class Element;
}

namespace vitrina::ui {

// A camera that draws a canvas into part of the screen: `viewport` is that part, in screen
// pixels, and canvas units are `scale` screen pixels each. Put it on the root element of the
// canvas it draws; a root without one is a screen overlay, and so is a null camera in the calls
// below: screen points and canvas points are the same. UI thread only.
class Camera : public engine::Component {
 public:
  engine::Rect viewport() const { return viewport_; }
  void SetViewport(engine::Rect viewport) { viewport_ = viewport; }
  float scale() const { return scale_; }
  // Values of 0 or less are ignored.
  void SetScale(float scale);

  // The canvas point drawn at `screenPoint` by `camera` (null: the overlay, the point itself).
  static engine::Vec2 ScreenToCanvas(const Camera* camera, engine::Vec2 screenPoint);
  // Whether `screenPoint`, seen through `camera`, lies inside `element`'s screen rectangle.
  static bool RectangleContainsScreenPoint(const engine::Element& element, engine::Vec2 screenPoint, const Camera* camera);

 private:
  engine::Rect viewport_;
  float scale_ = 1;
};

}  // namespace vitrina::ui
