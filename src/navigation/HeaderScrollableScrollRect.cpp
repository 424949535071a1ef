/*
 * Shares vertical drags between this list and the header beside it. OnDrag and OnEndDrag first
 * honour o, the element that gets drags across the axis, and then ask ListTakes whether the event
 * is the list's or the header's. inited records that the list's own scrolling has begun;
 * HeaderScrollHandler clears it when the header moves, so the list begins again on its next turn.
 */
#include "navigation/HeaderScrollableScrollRect.h"

#include "navigation/HeaderScrollHandler.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/ui/ExecuteEvents.h"

namespace vitrina {

void HeaderScrollableScrollRect::Awake() {
  CustomScrollRect::Awake();
  engine::Element* parent = element().parent();
  headerScrollHandler = parent != nullptr ? parent->GetComponentInChildren<HeaderScrollHandler>() : nullptr;
  if (headerScrollHandler == nullptr) {
    engine::Log::Error("HeaderScrollableScrollRect \"" + element().name() + "\": no HeaderScrollHandler beside it.");
  }
}

bool HeaderScrollableScrollRect::ListTakes(float deltaY) const {
  // True without a header, so the branches reached when this is false can use headerScrollHandler
  // unchecked.
  return headerScrollHandler == nullptr || headerScrollHandler->MinSize(deltaY);
}

void HeaderScrollableScrollRect::OnBeginDrag(ui::PointerEvent& event) {
  if (!BelongsHere(event)) {
    o = element().parent();
    ui::ExecuteEvents::ExecuteHierarchy<ui::IDragBeginHandler>(o, event);
    return;
  }
  o = nullptr;
  if (ListTakes(event.delta.y)) {
    inited = true;
    CustomScrollRect::OnBeginDrag(event);
  } else {
    ui::ExecuteEvents::ExecuteHierarchy<ui::IDragBeginHandler>(&headerScrollHandler->element(), event);
  }
}

void HeaderScrollableScrollRect::OnDrag(ui::PointerEvent& event) {
  if (o != nullptr) {
    ui::ExecuteEvents::ExecuteHierarchy<ui::IDragHandler>(o, event);
  } else if (ListTakes(event.delta.y)) {
    if (inited) {
      CustomScrollRect::OnDrag(event);
    } else {
      // The drag reached the list partway, for instance once the header has collapsed: this event
      // begins the scrolling and later ones move it.
      OnBeginDrag(event);
    }
  } else if (headerScrollHandler->dragging) {
    ui::ExecuteEvents::ExecuteHierarchy<ui::IDragHandler>(&headerScrollHandler->element(), event);
  } else {
    // The header has not followed this drag yet: it starts following from here, and this event's
    // movement already moves it.
    ui::ExecuteEvents::ExecuteHierarchy<ui::IDragBeginHandler>(&headerScrollHandler->element(), event);
    // The header clears dragging if this movement is wider than it is high and passes the begin
    // on; it then gets no move.
    if (headerScrollHandler->dragging) {
      ui::ExecuteEvents::ExecuteHierarchy<ui::IDragHandler>(&headerScrollHandler->element(), event);
    }
  }
}

void HeaderScrollableScrollRect::OnEndDrag(ui::PointerEvent& event) {
  if (o != nullptr) {
    ui::ExecuteEvents::ExecuteHierarchy<ui::IDragEndHandler>(o, event);
  } else if (ListTakes(event.delta.y) || !headerScrollHandler->dragging) {
    inited = false;
    CustomScrollRect::OnEndDrag(event);
  } else {
    ui::ExecuteEvents::ExecuteHierarchy<ui::IDragEndHandler>(&headerScrollHandler->element(), event);
  }
}

}  // namespace vitrina
