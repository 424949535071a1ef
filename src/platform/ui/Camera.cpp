#include "platform/ui/Camera.h"

#include "platform/engine/Element.h"

namespace vitrina::ui {

void Camera::SetScale(float scale) {
  if (scale > 0) scale_ = scale;
}

engine::Vec2 Camera::ScreenToCanvas(const Camera* camera, engine::Vec2 screenPoint) {
  if (camera == nullptr) return screenPoint;
  return (screenPoint - engine::Vec2{camera->viewport_.x, camera->viewport_.y}) * (1 / camera->scale_);
}

bool Camera::RectangleContainsScreenPoint(const engine::Element& element, engine::Vec2 screenPoint, const Camera* camera) {
  return element.ScreenRect().Contains(ScreenToCanvas(camera, screenPoint));
}

}  // namespace vitrina::ui
