/*
 * Checks IsInteractable at the moment of each tap before raising onClick.
 */
#include "platform/ui/Button.h"

namespace vitrina::ui {

void Button::OnPointerClick(PointerEvent&) {
  if (IsInteractable()) onClick.Raise();
}

}  // namespace vitrina::ui
