#pragma once

#include "platform/engine/Component.h"

namespace vitrina::ui {

// The base of widgets that react to the user (buttons, toggles, sliders, text inputs).
// UI thread only.
class Selectable : public engine::Component {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // True when the widget reacts now: interactable, active and enabled, and not under a
  // CanvasGroup that is not interactable.
  bool IsInteractable() const;

 private:
  bool interactable_ = true;
};

}  // namespace vitrina::ui
