/*
 * Turns pointer positions into a value: press, drag begin and drag share SetFromPointer, which
 * passes a fraction of the element's width to SetValue for clamping and notification.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/engine/Element.h"
#include "platform/ui/Camera.h"

namespace vitrina::ui {

void Slider::SetValue(float value) {
  const float clamped = std::clamp(value, 0.0f, 1.0f);
  // Dragging on past an end clamps to the same value and raises nothing.
  if (clamped == value_) return;
  value_ = clamped;
  onValueChanged.Raise(value_);
}

void Slider::SetValueWithoutNotify(float value) { value_ = std::clamp(value, 0.0f, 1.0f); }

void Slider::SetFromPointer(const PointerEvent& event) {
  const engine::Rect r = element().ScreenRect();
  if (!IsInteractable() || r.width <= 0) return;
  const engine::Vec2 point = Camera::ScreenToCanvas(Camera::Of(element()), event.position);
  // With the left edge at 100 and a width of 200, a pointer at 150 gives 0.25.
  SetValue((point.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEvent& event) { SetFromPointer(event); }

void Slider::OnBeginDrag(PointerEvent& event) { SetFromPointer(event); }

void Slider::OnDrag(PointerEvent& event) { SetFromPointer(event); }

}  // namespace vitrina::ui
