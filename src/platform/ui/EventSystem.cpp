/*
 * Turns each frame's pointer samples into press, drag, release and tap events, then hands the
 * frame's text events to the focused field. ProcessFrame routes samples to Press, Move and
 * Release, which share one Gesture per pointer id, kept from press to release. Receivers are
 * called through Deliver and may destroy elements or disable the dispatcher, so elements are held
 * as Tracked references and Deliver's result tells the caller whether to go on.
 */
#include "platform/ui/EventSystem.h"

#include <cmath>

#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/IDragBeginHandler.h"
#include "platform/ui/IDragEndHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/TextInput.h"

namespace vitrina::ui {

namespace {

engine::Element* NearestDragReceiver(engine::Element* start) {
  for (engine::Element* e = start; e != nullptr; e = e->parent()) {
    if (!ExecuteEvents::Receivers<IDragBeginHandler>(e).empty() || !ExecuteEvents::Receivers<IDragHandler>(e).empty() ||
        !ExecuteEvents::Receivers<IDragEndHandler>(e).empty()) {
      return e;
    }
  }
  return nullptr;
}

float Distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void EventSystem::Tracked::Set(engine::Element* element) {
  element_ = element;
  life_ = element != nullptr ? element->LifeToken() : std::weak_ptr<void>();
}

engine::Element* EventSystem::Tracked::Get() const {
  // The life token is tested before IsDestroyed, which reads the element and may only be called
  // while the object still exists.
  if (element_ == nullptr || life_.expired() || element_->IsDestroyed()) return nullptr;
  return element_;
}

EventSystem::EventSystem(engine::Runtime& runtime)
    : runtime_(runtime), system_(runtime.AddSystem(engine::FramePhase::PointerEvents, [this] { ProcessFrame(); })) {}

// The registered callback captures this, so it must be removed before the object goes.
EventSystem::~EventSystem() { runtime_.RemoveSystem(system_); }

EventSystem& EventSystem::Install(engine::Runtime& runtime) {
  if (EventSystem* existing = runtime.Service<EventSystem>()) return *existing;
  auto created = std::make_shared<EventSystem>(runtime);
  // Taken before the move below, which leaves the shared pointer empty.
  EventSystem& system = *created;
  runtime.SetService<EventSystem>(std::move(created));
  return system;
}

EventSystem* EventSystem::Current() {
  engine::Runtime* runtime = engine::Runtime::Current();
  return runtime != nullptr ? runtime->Service<EventSystem>() : nullptr;
}

TextInput* EventSystem::focusedInput() const { return focused_.Get(); }

void EventSystem::SetFocusedInput(TextInput* input) { focused_ = input; }

void EventSystem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  // During processing the map is left alone, because Press, Move and Release hold references into
  // it; ProcessFrame clears it once they have returned.
  if (!enabled_ && !processing_) gestures_.clear();
}

void EventSystem::ProcessFrame() {
  if (!enabled_) return;
  processing_ = true;
  // The loop works on its own copy, so whatever receivers do to the input cannot disturb the
  // iteration.
  const std::vector<engine::PointerSample> samples = runtime_.input().pointerSamples();
  for (const engine::PointerSample& sample : samples) {
    switch (sample.phase) {
      case engine::PointerSample::Phase::Down:
        Press(sample.pointerId, sample.position);
        break;
      case engine::PointerSample::Phase::Move:
        if (auto it = gestures_.find(sample.pointerId); it != gestures_.end()) Move(it->second, sample.position);
        break;
      case engine::PointerSample::Phase::Up:
        Release(sample.pointerId, sample.position);
        break;
    }
    if (!enabled_) break;
  }
  processing_ = false;
  if (!enabled_) {
    gestures_.clear();
    return;
  }
  // Text comes last so that a press in this frame that moves the focus also decides where the
  // frame's text goes.
  DeliverText();
}

void EventSystem::DeliverText() {
  const std::vector<engine::TextInputEvent> events = runtime_.input().textEvents();
  for (const engine::TextInputEvent& event : events) {
    // Looked up for each event, since handling one may end the editing or move the focus.
    TextInput* input = focused_.Get();
    if (input == nullptr) return;
    input->HandleTextEvent(event);
  }
}

// Refreshes the event's element pointers before each call, so that an element destroyed by an
// earlier receiver shows up as null. Returns false once the dispatcher is disabled, and the caller
// must then stop sending events.
template <typename Handler>
bool EventSystem::Deliver(Gesture& g, engine::Element* target) {
  g.event.pointerPress = g.press.Get();
  g.event.selectedElement = g.selected.Get();
  g.event.pointerDrag = g.drag.Get();
  g.event.pointerCurrent = g.current.Get();
  ExecuteEvents::Execute<Handler>(target, g.event);
  return enabled_;
}

void EventSystem::Press(int pointerId, engine::Vec2 position) {
  if (auto it = gestures_.find(pointerId); it != gestures_.end()) {
    Release(pointerId, it->second.event.position);  // the release of the previous press never came
    if (!enabled_) return;
  }
  // The release above erased any older entry, so this one starts with the default values: not
  // dragging and eligible for a tap.
  Gesture& g = gestures_[pointerId];
  g.event.pointerId = pointerId;
  g.event.position = g.event.pressPosition = g.truePress = g.lastDelivered = position;
  engine::Element* hit = Raycaster::Raycast(runtime_.screen(), position);
  if (TextInput* input = focused_.Get()) {
    engine::Element& field = input->element();
    // A press on a child of the field counts as inside it and keeps the focus.
    if (hit == nullptr || (hit != &field && !field.IsAncestorOf(*hit))) input->EndEdit();
  }
  g.current.Set(hit);
  engine::Element* down = ExecuteEvents::GetEventHandler<IPointerDownHandler>(hit);
  // A press receiver wins over a tap receiver. If a child takes only presses and its parent only
  // taps, the child becomes pointerPress, and releasing over it gives no tap, because the nearest
  // tap receiver is then the parent.
  engine::Element* press = down != nullptr ? down : ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  g.press.Set(press);
  g.selected.Set(press);
  g.drag.Set(NearestDragReceiver(hit));
  if (down != nullptr) Deliver<IPointerDownHandler>(g, down);
}

void EventSystem::Move(Gesture& g, engine::Vec2 position) {
  g.event.position = position;
  engine::Element* drag = g.drag.Get();
  if (drag == nullptr || position == g.lastDelivered) return;
  if (!g.event.dragging) {
    // Short moves return without touching lastDelivered, so the first delta covers the whole way
    // from the press. With a threshold of 10, a press at x 100 and a move to 106 send nothing; 112
    // begins the drag with a delta of 12, and 115 then sends a drag with 3.
    if (Distance(position, g.truePress) < dragThreshold_) return;
    g.event.dragging = true;
    g.event.delta = position - g.lastDelivered;
    g.lastDelivered = position;
    if (!Deliver<IDragBeginHandler>(g, drag)) return;
    // This keeps a button inside a dragged list from being tapped when the finger lifts. If one
    // element is both pressed and dragged, it stays pressed and can still get its tap.
    if (engine::Element* press = g.press.Get(); press != nullptr && press != drag) {
      if (!Deliver<IPointerUpHandler>(g, press)) return;
      g.press.Set(nullptr);
      g.eligibleForClick = false;
    }
    return;
  }
  g.event.delta = position - g.lastDelivered;
  g.lastDelivered = position;
  Deliver<IDragHandler>(g, drag);
}

void EventSystem::Release(int pointerId, engine::Vec2 position) {
  auto it = gestures_.find(pointerId);
  if (it == gestures_.end()) return;
  Gesture& g = it->second;
  g.event.position = position;
  g.event.delta = position - g.lastDelivered;
  g.lastDelivered = position;
  engine::Element* hit = Raycaster::Raycast(runtime_.screen(), position);
  g.current.Set(hit);
  engine::Element* press = g.press.Get();
  // When a receiver disables the dispatcher, the gesture stays in the map on this early return and
  // ProcessFrame clears it.
  if (press != nullptr && !Deliver<IPointerUpHandler>(g, press)) return;
  if (press != nullptr && g.eligibleForClick && ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit) == press &&
      !Deliver<IPointerClickHandler>(g, press)) {
    return;
  }
  // The dragging flag pairs the end with a begin: a press that never crossed the threshold gets
  // neither.
  if (engine::Element* drag = g.drag.Get(); g.event.dragging && drag != nullptr && !Deliver<IDragEndHandler>(g, drag)) return;
  gestures_.erase(pointerId);
}

bool EventSystem::IsHeldDown(const engine::Element& element) const {
  for (const auto& [id, gesture] : gestures_) {
    if (gesture.press.Get() == &element) return true;
  }
  return false;
}

}  // namespace vitrina::ui
