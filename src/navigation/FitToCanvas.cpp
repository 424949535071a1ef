/*
 * Start and Update both go through Fit, which writes the rectangle only when it differs.
 */
#include "navigation/FitToCanvas.h"

#include "platform/engine/Element.h"
#include "platform/ui/Camera.h"

namespace vitrina {

void FitToCanvas::Start() {
  Component::Start();
  Fit();
}

void FitToCanvas::Update() {
  Component::Update();
  Fit();
}

void FitToCanvas::Fit() {
  const ui::Camera* camera = ui::Camera::Of(element());
  if (camera == nullptr) return;
  const engine::Vec2 canvas = camera->CanvasSize();
  const engine::Rect r = element().rect();
  const float width = fillWidth ? canvas.x : r.width;
  // Without fillWidth, `width` is the element's own, so only the origin or height can trigger a
  // write.
  if (r.x == 0 && r.y == 0 && r.width == width && r.height == canvas.y) return;
  element().SetRect({0, 0, width, canvas.y});
}

}  // namespace vitrina
