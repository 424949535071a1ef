/*
 * Settles at the start of a drag whether the list scrolls it or the elements around it receive it.
 * The later moves and the end only read passedTo_, so a drag that changes direction midway stays
 * with its first receiver.
 */
#include "browse/VideoListView.h"

#include <cmath>

#include "platform/engine/Element.h"
#include "platform/ui/ExecuteEvents.h"

namespace vitrina {

void VideoListView::OnBeginDrag(ui::PointerEvent& event) {
  // A tie counts as horizontal: with a delta of (5, 5) a vertical list passes the drag on.
  const bool along = direction() == Direction::Vertical ? std::abs(event.delta.x) < std::abs(event.delta.y)
                                                          : std::abs(event.delta.x) >= std::abs(event.delta.y);
  if (along) {
    passedTo_ = nullptr;
    RecyclingListView::OnBeginDrag(event);
    return;
  }
  passedTo_ = element().parent();
  ui::ExecuteEvents::ExecuteHierarchy<ui::IDragBeginHandler>(passedTo_, event);
}

void VideoListView::OnDrag(ui::PointerEvent& event) {
  if (passedTo_ == nullptr) {
    RecyclingListView::OnDrag(event);
  } else {
    ui::ExecuteEvents::ExecuteHierarchy<ui::IDragHandler>(passedTo_, event);
  }
}

void VideoListView::OnEndDrag(ui::PointerEvent& event) {
  if (passedTo_ == nullptr) {
    RecyclingListView::OnEndDrag(event);
    return;
  }
  engine::Element* target = passedTo_;
  passedTo_ = nullptr;
  ui::ExecuteEvents::ExecuteHierarchy<ui::IDragEndHandler>(target, event);
}

}  // namespace vitrina
