/*
 * Collapses a header by vertical drags and hands movement over to the list beside it. OnBeginDrag
 * settles whether the header follows the drag; after that ListTakes is asked for each event, so
 * one drag can switch between header and list. currentPos carries the collapse between events, and
 * the list's inited flag tells whether the list needs a drag begin before its next move.
 */
#include "navigation/HeaderScrollHandler.h"

#include <algorithm>
#include <cmath>

#include "navigation/HeaderScrollableScrollRect.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/ui/Camera.h"
#include "platform/ui/ExecuteEvents.h"

namespace vitrina {

void HeaderScrollHandler::Awake() {
  Component::Awake();
  engine::Element* parent = element().parent();
  scroll = parent != nullptr ? parent->GetComponentInChildren<HeaderScrollableScrollRect>() : nullptr;
  if (scroll == nullptr) engine::Log::Error("HeaderScrollHandler \"" + element().name() + "\": no list beside it.");
}

void HeaderScrollHandler::OnEnable() {
  Component::OnEnable();
  Reset();
}

void HeaderScrollHandler::Reset() {
  currentPos = 0;
  dragging = false;
}

bool HeaderScrollHandler::ListTakes(float delta) const { return scroll != nullptr && MinSize(delta); }

bool HeaderScrollHandler::MinSize(float delta) const {
  // The exact comparison works because the clamp in OnDrag yields exactly 1 at full collapse.
  if (currentPos != 1) return false;
  return delta >= 0 || (scroll != nullptr && scroll->verticalNormalizedPosition() < 1);
}

void HeaderScrollHandler::OnBeginDrag(ui::PointerEvent& event) {
  dragging = std::abs(event.delta.y) >= std::abs(event.delta.x);
  if (!dragging) {
    ui::ExecuteEvents::ExecuteHierarchy<ui::IDragBeginHandler>(element().parent(), event);
    return;
  }
  initialPos = event.pressPosition;
  if (ListTakes(event.delta.y)) ui::ExecuteEvents::ExecuteHierarchy<ui::IDragBeginHandler>(&scroll->element(), event);
}

void HeaderScrollHandler::OnDrag(ui::PointerEvent& event) {
  if (!dragging) {
    ui::ExecuteEvents::ExecuteHierarchy<ui::IDragHandler>(element().parent(), event);
    return;
  }
  if (!ListTakes(event.delta.y)) {
    if (scroll != nullptr) {
      // The header moves now, so the list is held at its top and needs a fresh begin when it takes
      // over again.
      scroll->inited = false;
      scroll->SetVerticalNormalizedPosition(1);
    }
    const float height = element().rect().height * ui::Camera::PixelsPerUnit(element());  // on screen
    // With a header 200 pixels high on screen, 50 pixels up adds 0.25: 0.5 becomes 0.75, and 0.9
    // is clamped to 1, after which upward movement goes to the list.
    if (height > 0) currentPos = std::clamp(currentPos + event.delta.y / height, 0.0f, 1.0f);
    if (imageAnim != nullptr) imageAnim->Play(kSlideState, 0, currentPos);
    return;
  }
  if (imageAnim != nullptr) imageAnim->Play(kSlideState, 0, 1);
  event.pressPosition = event.position - initialPos;
  // scroll cannot be null here, since ListTakes requires it.
  if (scroll->inited) {
    ui::ExecuteEvents::ExecuteHierarchy<ui::IDragHandler>(&scroll->element(), event);
  } else {
    ui::ExecuteEvents::ExecuteHierarchy<ui::IDragBeginHandler>(&scroll->element(), event);
  }
}

void HeaderScrollHandler::OnEndDrag(ui::PointerEvent& event) {
  if (!dragging) {
    ui::ExecuteEvents::ExecuteHierarchy<ui::IDragEndHandler>(element().parent(), event);
    return;
  }
  if (ListTakes(event.delta.y)) ui::ExecuteEvents::ExecuteHierarchy<ui::IDragEndHandler>(&scroll->element(), event);
  dragging = false;
}

}  // namespace vitrina
