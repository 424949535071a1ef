#pragma once

#include <vector>

#include "platform/engine/Element.h"
#include "platform/ui/PointerEvent.h"

namespace vitrina::ui {

// Delivery of pointer events to receivers, for the event system and for components that pass
// events on (a scroll view handing a cross-axis drag to its parent, a header handing a drag to its
// list). `Handler` is one of the receiver interfaces (IDragBeginHandler, IDragHandler,
// IDragEndHandler, IPointerClickHandler, IPointerDownHandler, IPointerUpHandler). Only components
// that are active and enabled receive events. UI thread only.
class ExecuteEvents {
 public:
  // The receivers of `Handler` on `element` itself, in component order.
  template <typename Handler>
  static std::vector<Handler*> Receivers(const engine::Element* element) {
    std::vector<Handler*> result;
    if (element == nullptr || element->IsDestroyed()) return result;
    for (const auto& component : element->components()) {
      if (!component->IsActiveAndEnabled()) continue;
      if (auto* receiver = dynamic_cast<Handler*>(component.get())) result.push_back(receiver);
    }
    return result;
  }

  // The element nearest `start`, going up through its ancestors, that has a receiver of
  // `Handler`; null when none has.
  template <typename Handler>
  static engine::Element* GetEventHandler(engine::Element* start) {
    for (engine::Element* e = start; e != nullptr; e = e->parent()) {
      if (!Receivers<Handler>(e).empty()) return e;
    }
    return nullptr;
  }

  // Hands `event` to every receiver of `Handler` on `element` itself. Returns whether there was one.
  template <typename Handler>
  static bool Execute(engine::Element* element, PointerEvent& event) {
    const std::vector<Handler*> receivers = Receivers<Handler>(element);
    for (Handler* receiver : receivers) Handler::Deliver(*receiver, event);
    return !receivers.empty();
  }

  // Delivers `event` to the element nearest `start` (itself or an ancestor) that has a receiver of
  // `Handler`, to every such receiver there. Returns that element, or null when none was found.
  template <typename Handler>
  static engine::Element* ExecuteHierarchy(engine::Element* start, PointerEvent& event) {
    engine::Element* target = GetEventHandler<Handler>(start);
    if (target != nullptr) Execute<Handler>(target, event);
    return target;
  }
};

}  // namespace vitrina::ui
