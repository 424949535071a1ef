/*
 * Stores no alpha of its own but forwards it to the element's opacity, and answers input questions
 * by walking up the tree.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/engine/Element.h"

namespace vitrina::ui {

float CanvasGroup::alpha() const { return element().opacity(); }

void CanvasGroup::SetAlpha(float alpha) { element().SetOpacity(std::clamp(alpha, 0.0f, 1.0f)); }

bool CanvasGroup::AllowsInteraction(const engine::Element& element) {
  for (const engine::Element* e = &element; e != nullptr; e = e->parent()) {
    for (const CanvasGroup* group : e->GetComponents<CanvasGroup>()) {
      // One such group is enough: an interactable group nearer the element cannot override it.
      if (group->enabled() && !group->interactable_) return false;
    }
  }
  return true;
}

}  // namespace vitrina::ui
