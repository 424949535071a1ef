/*
 * Combines on each call the widget's own flag, its active state and its canvas groups.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"

namespace vitrina::ui {

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(element());
}

}  // namespace vitrina::ui
