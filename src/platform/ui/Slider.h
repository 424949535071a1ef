#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Event.h"
#include "platform/ui/IDragBeginHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/Selectable.h"

namespace vitrina::ui {

// A horizontal slider with a value in 0..1, left to right across its element's screen rectangle.
// Pressing or dragging it sets the value under the pointer while it is interactable.
// onValueChanged is raised with the new value whenever it changes, from the pointer or from code
// (SetValue); SetValueWithoutNotify changes it silently. UI thread only.
class Slider : public Selectable, public IPointerDownHandler, public IDragBeginHandler, public IDragHandler {
 public:
  engine::Event<float> onValueChanged;
  // Drawn as a track with round ends across the element's middle, its part up to the value filled,
  // and a round handle centred on the value. Sizes in the element's units; 0: the handle as high
  // as the element, the track a quarter of that (at least 2 units). The element can be taller than
  // the handle to give the pointer room.
  engine::Color trackColor{0.35f, 0.35f, 0.4f, 1};
  engine::Color fillColor{0.2f, 0.55f, 0.95f, 1};
  engine::Color handleColor{1, 1, 1, 1};
  float handleSize = 0;
  float trackThickness = 0;

  float value() const { return value_; }
  // Clamped to 0..1; raises onValueChanged when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  void OnPointerDown(PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;

 private:
  void SetFromPointer(const PointerEvent& event);

  float value_ = 0;
};

}  // namespace vitrina::ui
