/*
 * Decides at the start of a drag whether this view scrolls or the surrounding elements get it, and
 * stores the choice in o, which OnDrag and OnEndDrag follow.
 */
#include "navigation/CustomScrollRect.h"

#include <cmath>

#include "platform/engine/Element.h"
#include "platform/ui/ExecuteEvents.h"

namespace vitrina {

bool CustomScrollRect::BelongsHere(const ui::PointerEvent& event) const {
  const float dx = std::abs(event.delta.x);
  const float dy = std::abs(event.delta.y);
  if (horizontal() && vertical()) return true;
  // A tie goes to the horizontal view: a movement of (3, 3) is kept when only the horizontal axis
  // is enabled and passed on when only the vertical one is.
  if (horizontal()) return dx >= dy;
  if (vertical()) return dx < dy;
  return false;
}

void CustomScrollRect::OnBeginDrag(ui::PointerEvent& event) {
  if (BelongsHere(event)) {
    o = nullptr;
    ScrollView::OnBeginDrag(event);
    return;
  }
  o = element().parent();
  ui::ExecuteEvents::ExecuteHierarchy<ui::IDragBeginHandler>(o, event);
}

void CustomScrollRect::OnDrag(ui::PointerEvent& event) {
  if (o == nullptr) {
    ScrollView::OnDrag(event);
  } else {
    ui::ExecuteEvents::ExecuteHierarchy<ui::IDragHandler>(o, event);
  }
}

void CustomScrollRect::OnEndDrag(ui::PointerEvent& event) {
  if (o == nullptr) {
    ScrollView::OnEndDrag(event);
  } else {
    ui::ExecuteEvents::ExecuteHierarchy<ui::IDragEndHandler>(o, event);
  }
}

}  // namespace vitrina
