#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace vitrina::ui {

// The base of widgets that react to the user (buttons, toggles, sliders, text inputs).
// The tints multiply the colour of the graphic on the widget's element (a ColorRect or a Picture)
// as it is drawn: `pressedColor` while a pointer holds it down, `onColor` for a toggle that is on,
// `disabledColor` while it does not react, `normalColor` otherwise. UI thread only.
class Selectable : public engine::Component {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // True when the widget reacts now: interactable, active and enabled, and not under a
  // CanvasGroup that is not interactable.
  bool IsInteractable() const;

  engine::Color normalColor{1, 1, 1, 1};
  engine::Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  engine::Color onColor{1, 1, 1, 1};
  engine::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

 private:
  bool interactable_ = true;
};

}  // namespace vitrina::ui
