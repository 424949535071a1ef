#pragma once

#include "platform/engine/CanvasSpace.h"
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
//
// With layout units on, the camera covers the whole screen and one canvas unit is
// kLayoutUnitsPerShortSide-th of the screen's short side (3 px on a 1080-pixel-wide portrait
// screen), both following the screen settings as they change; the viewport and scale set by
// hand are then ignored. The canvas (what the root's anchors refer to) is the viewport measured
// in canvas units.
class Camera : public engine::Component, public engine::CanvasSpace {
 public:
  static constexpr float kLayoutUnitsPerShortSide = 360;

  engine::Rect viewport() const;
  void SetViewport(engine::Rect viewport) { viewport_ = viewport; }
  float scale() const;
  // Values of 0 or less are ignored.
  void SetScale(float scale);
  bool layoutUnits() const { return layoutUnits_; }
  void SetLayoutUnits(bool on) { layoutUnits_ = on; }

  engine::Vec2 CanvasSize() const override;

  // The canvas point drawn at `screenPoint` by `camera` (null: the overlay, the point itself).
  static engine::Vec2 ScreenToCanvas(const Camera* camera, engine::Vec2 screenPoint);
  // The screen point at which `camera` draws `canvasPoint`.
  static engine::Vec2 CanvasToScreen(const Camera* camera, engine::Vec2 canvasPoint);
  // The camera that draws `element`'s canvas: the first enabled Camera on its root, or null.
  static const Camera* Of(const engine::Element& element);
  // Screen pixels per unit of `element`'s own rectangle: its world scale times the scale of the
  // camera drawing it. Pointer movements (pixels) divide by it to become the element's units.
  static float PixelsPerUnit(const engine::Element& element);
  // Whether `screenPoint`, seen through `camera`, lies on `element` where it is drawn.
  static bool RectangleContainsScreenPoint(const engine::Element& element, engine::Vec2 screenPoint, const Camera* camera);

 private:
  engine::Vec2 ScreenSize() const;

  engine::Rect viewport_;
  float scale_ = 1;
  bool layoutUnits_ = false;
};

}  // namespace vitrina::ui
