/*
 * Maps between screen pixels and canvas units. The conversions go through viewport() and scale(),
 * which choose between the values set by hand and those derived from the current screen settings,
 * so nothing needs refreshing when the screen changes.
 */
#include "platform/ui/Camera.h"

#include <algorithm>

#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"

namespace vitrina::ui {

engine::Vec2 Camera::ScreenSize() const {
  const engine::ScreenSettings& settings = runtime().screenSettings();
  return {static_cast<float>(settings.width), static_cast<float>(settings.height)};
}

engine::Rect Camera::viewport() const {
  if (!layoutUnits_) return viewport_;
  const engine::Vec2 size = ScreenSize();
  return {0, 0, size.x, size.y};
}

float Camera::scale() const {
  if (!layoutUnits_) return scale_;
  const engine::Vec2 size = ScreenSize();
  const float shortSide = std::min(size.x, size.y);
  // A 1080 by 1920 screen gives 1080 / 360 = 3. A screen without size gives 1, because callers
  // divide by the result.
  return shortSide > 0 ? shortSide / kLayoutUnitsPerShortSide : 1;
}

void Camera::SetScale(float scale) {
  // Keeps the stored scale positive for the divisions elsewhere; NaN fails the test too.
  if (scale > 0) scale_ = scale;
}

engine::Vec2 Camera::CanvasSize() const {
  const engine::Rect v = viewport();
  const float s = scale();
  // A viewport without area falls back to the whole screen, measured in canvas units.
  if (v.width <= 0 || v.height <= 0) return ScreenSize() * (1 / s);
  return {v.width / s, v.height / s};
}

engine::Vec2 Camera::ScreenToCanvas(const Camera* camera, engine::Vec2 screenPoint) {
  if (camera == nullptr) return screenPoint;
  const engine::Rect v = camera->viewport();
  // With the viewport at x = 100 and scale 2, screen x 300 becomes canvas x 100; CanvasToScreen
  // reverses this.
  return (screenPoint - engine::Vec2{v.x, v.y}) * (1 / camera->scale());
}

engine::Vec2 Camera::CanvasToScreen(const Camera* camera, engine::Vec2 canvasPoint) {
  if (camera == nullptr) return canvasPoint;
  const engine::Rect v = camera->viewport();
  return canvasPoint * camera->scale() + engine::Vec2{v.x, v.y};
}

const Camera* Camera::Of(const engine::Element& element) {
  const engine::Element* root = &element;
  while (root->parent() != nullptr) root = root->parent();
  // Only the root is asked, so a camera lower in the tree has no effect here.
  return root->GetEnabledComponent<const Camera>();
}

float Camera::PixelsPerUnit(const engine::Element& element) {
  const Camera* camera = Of(element);
  return element.WorldScale() * (camera != nullptr ? camera->scale() : 1);
}

bool Camera::RectangleContainsScreenPoint(const engine::Element& element, engine::Vec2 screenPoint, const Camera* camera) {
  return element.ContainsCanvasPoint(ScreenToCanvas(camera, screenPoint));
}

}  // namespace vitrina::ui
