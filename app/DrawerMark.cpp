/*
 * Compares every drawer row's rubric with the list's current one each frame, so no change needs
 * announcing.
 */
#include "DrawerMark.h"

#include "browse/RubricButton.h"
#include "browse/RubricSelector.h"
#include "browse/ScrollerController.h"
#include "platform/engine/Element.h"

namespace vitrina {

void DrawerMark::Update() {
  if (selector == nullptr || scroller == nullptr) return;
  for (RubricButton* button : selector->drawerButtons) {
    engine::Element* mark = button->element().FindChild("Mark");
    const bool current = button->rubricId == scroller->idActual;
    // Rows without a mark are skipped, and SetActive runs only on a change.
    if (mark != nullptr && mark->activeSelf() != current) mark->SetActive(current);
  }
}

}  // namespace vitrina
