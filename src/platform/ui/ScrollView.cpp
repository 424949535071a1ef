/*
 * Scrolls a content element inside its viewport by rewriting the position of the content's
 * rectangle. Drag events turn pointer movement into positions, while the per-frame update measures
 * the drag's velocity and, after release, applies inertia or the spring back. Both paths, and
 * positions set from code, end in MoveContentTo, which clamps when asked, calls the hook and
 * raises the change event. The drag flag decides who moves the content: while it is set, the
 * update only measures.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Camera.h"

namespace vitrina::ui {

namespace {

// Distance reached when the finger pulls `overshoot` beyond an end: it grows ever slower and
// never passes the view's size.
float Rubber(float overshoot, float viewSize) {
  if (viewSize <= 0) return 0;
  // With a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5; the sign follows the
  // pull.
  return (1 - 1 / (std::abs(overshoot) * 0.55f / viewSize + 1)) * viewSize * (overshoot < 0 ? -1.0f : 1.0f);
}

// The pull that Rubber turns into `distance`: where a drag that catches the content beyond an end
// takes it from.
float Unrubber(float distance, float viewSize) {
  if (viewSize <= 0) return distance;
  // The cap keeps the division below away from zero when the content lies a whole view size or
  // more beyond the end.
  const float fraction = std::min(std::abs(distance) / viewSize, 0.99f);
  return (1 / (1 - fraction) - 1) * viewSize / 0.55f * (distance < 0 ? -1.0f : 1.0f);
}

// A critically damped approach of `target` in about `smoothTime` seconds, carrying `velocity`.
// Never passes the target: on reaching it the position stays there and the velocity is 0.
float SpringTowards(float current, float target, float& velocity, float smoothTime, float dt) {
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  const float next = target + (change + temp) * decay;
  // Changing sides means the step crossed the target; the small tolerance ends an approach that
  // would otherwise only creep closer.
  if ((change > 0) != (next - target > 0) || std::abs(next - target) < 0.01f) {
    velocity = 0;
    return target;
  }
  return next;
}

}  // namespace

void ScrollView::SetContent(engine::Element* content) {
  if (content != nullptr && content->parent() != &element()) {
    // A refused element leaves the previous content in place.
    engine::Log::Error("Scroll view \"" + element().name() + "\": its content must be a child of its element.");
    return;
  }
  content_ = content;
  contentLife_ = content != nullptr ? content->LifeToken() : std::weak_ptr<void>();
  velocity_ = {};
}

// The order matters: the life token is tested before the pointer is followed, since the element
// may already be gone.
bool ScrollView::ContentUsable() const { return content_ != nullptr && !contentLife_.expired() && !content_->IsDestroyed(); }

void ScrollView::SetDecelerationRate(float rate) { decelerationRate_ = std::clamp(rate, 0.0f, 1.0f); }

void ScrollView::SetElasticity(float seconds) {
  // SpringTowards divides by this time, so zero must never be stored.
  if (seconds > 0) elasticity_ = seconds;
}

engine::Vec2 ScrollView::Range() const {
  const engine::Rect v = element().rect();
  const engine::Rect c = content_->rect();
  return {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
}

engine::Vec2 ScrollView::MinPosition() const {
  const engine::Vec2 range = Range();
  // Content 1000 high in a viewport of 400 has its top end at y = -600. Content 300 high fits, and
  // both ends become 100, which holds it against the top.
  return {-range.x, range.y > 0 ? -range.y : element().rect().height - content_->rect().height};
}

engine::Vec2 ScrollView::MaxPosition() const {
  const engine::Vec2 range = Range();
  return {0, range.y > 0 ? 0 : element().rect().height - content_->rect().height};
}

engine::Vec2 ScrollView::normalizedPosition() const {
  if (!ContentUsable()) return {0, 1};
  const engine::Vec2 range = Range();
  const engine::Rect c = content_->rect();
  return {range.x > 0 ? std::clamp(-c.x / range.x, 0.0f, 1.0f) : 0.0f, range.y > 0 ? std::clamp(-c.y / range.y, 0.0f, 1.0f) : 1.0f};
}

bool ScrollView::moving() const {
  if (dragging_ || velocity_.x != 0 || velocity_.y != 0) return true;
  if (!ContentUsable()) return false;
  const engine::Rect c = content_->rect();
  const engine::Vec2 lo = MinPosition();
  const engine::Vec2 hi = MaxPosition();
  // Content let go beyond an end has no velocity yet but still counts as moving.
  return c.x < lo.x || c.x > hi.x || c.y < lo.y || c.y > hi.y;
}

// Needs usable content, which callers check first.
void ScrollView::MoveContentTo(engine::Vec2 position, bool free) {
  const engine::Vec2 before = normalizedPosition();
  if (!free) {
    const engine::Vec2 lo = MinPosition();
    const engine::Vec2 hi = MaxPosition();
    position = {std::clamp(position.x, lo.x, hi.x), std::clamp(position.y, lo.y, hi.y)};
  }
  engine::Rect c = content_->rect();
  c.x = position.x;
  c.y = position.y;
  content_->SetRect(c);
  OnContentMoved();
  // Read after the hook, so a move made there is included. The value is clamped, so travel purely
  // beyond an end raises no event.
  const engine::Vec2 after = normalizedPosition();
  if (!(after == before)) onValueChanged.Raise(after);
}

void ScrollView::SetNormalizedPosition(engine::Vec2 position) {
  if (!ContentUsable()) return;
  StopMovement();
  const engine::Vec2 range = Range();
  MoveContentTo({-std::clamp(position.x, 0.0f, 1.0f) * range.x, -std::clamp(position.y, 0.0f, 1.0f) * range.y});
}

void ScrollView::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition({value, verticalNormalizedPosition()}); }

void ScrollView::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition({horizontalNormalizedPosition(), value}); }

void ScrollView::OnBeginDrag(PointerEvent&) {
  if (!IsActiveAndEnabled() || !ContentUsable()) return;
  dragging_ = true;
  velocity_ = {};
  const engine::Rect c = content_->rect();
  // Starts the velocity measurement here, so movement before the drag does not count.
  lastPosition_ = {c.x, c.y};
  // Caught beyond an end while springing back: the finger holds it where it is.
  const engine::Vec2 lo = MinPosition();
  const engine::Vec2 hi = MaxPosition();
  const engine::Rect v = element().rect();
  auto pull = [](float at, float min, float max, float viewSize) {
    if (at < min) return min + Unrubber(at - min, viewSize);
    if (at > max) return max + Unrubber(at - max, viewSize);
    return at;
  };
  // Undoes the resistance: content caught 35.5 beyond an end of a 100-wide view resumes as a pull
  // of about 100, so the first move does not make it jump.
  dragPosition_ = {pull(c.x, lo.x, hi.x, v.width), pull(c.y, lo.y, hi.y, v.height)};
}

void ScrollView::OnDrag(PointerEvent& event) {
  if (!dragging_ || !ContentUsable()) return;
  const float scale = Camera::PixelsPerUnit(element());
  if (scale <= 0) return;
  // Pointer movement is in pixels: 30 pixels at 3 per unit move the content 10 units.
  const engine::Vec2 move{horizontal_ ? event.delta.x / scale : 0, vertical_ ? event.delta.y / scale : 0};
  const engine::Rect c = content_->rect();
  if (!elastic_) {
    // Works from the actual position, so pulling past an end stores nothing and reversing moves
    // the content at once.
    MoveContentTo({c.x + move.x, c.y + move.y});
    return;
  }
  // Accumulates the unresisted pull; applying Rubber to the already resisted position would
  // compound the resistance.
  dragPosition_ = dragPosition_ + move;
  const engine::Vec2 lo = MinPosition();
  const engine::Vec2 hi = MaxPosition();
  const engine::Rect v = element().rect();
  auto follow = [](float wanted, float min, float max, float viewSize) {
    if (wanted < min) return min + Rubber(wanted - min, viewSize);
    if (wanted > max) return max + Rubber(wanted - max, viewSize);
    return wanted;
  };
  MoveContentTo({follow(dragPosition_.x, lo.x, hi.x, v.width), follow(dragPosition_.y, lo.y, hi.y, v.height)}, true);
}

void ScrollView::OnEndDrag(PointerEvent&) {
  dragging_ = false;
  if (!inertia_) velocity_ = {};
}

void ScrollView::Update() {
  Component::Update();
  if (!ContentUsable()) return;
  const float dt = runtime().time().unscaledDeltaTime();
  if (dt <= 0) return;
  const engine::Rect c = content_->rect();
  const engine::Vec2 position{c.x, c.y};
  if (dragging_) {
    if (inertia_) {
      const engine::Vec2 now = (position - lastPosition_) * (1 / dt);
      // Smooths uneven pointer movement: a frame of 0.02 s takes 20% of the new speed, one of 0.1
      // s or more all of it. A finger held still lets the velocity fade before release.
      const float blend = std::min(1.0f, dt * 10);
      velocity_ = velocity_ + (now - velocity_) * blend;
    }
    lastPosition_ = position;
    return;
  }
  const engine::Vec2 lo = MinPosition();
  const engine::Vec2 hi = MaxPosition();
  auto settle = [&](float p, float& v, float min, float max) {
    // Comes before the inertia test, so the spring works without inertia and takes over any speed
    // that carried the content past the end.
    if (elastic_ && (p < min || p > max)) return SpringTowards(p, std::clamp(p, min, max), v, elasticity_, dt);
    if (!inertia_ || v == 0) {
      v = 0;
      return p;
    }
    // The power makes slowing independent of frame rate: at a rate of 0.25, one 0.5 s frame halves
    // the speed, as do two of 0.25 s.
    v *= std::pow(decelerationRate_, dt);
    if (std::abs(v) < kRestSpeed) v = 0;
    p += v * dt;
    if (!elastic_ && (p < min || p > max)) {
      v = 0;
      p = std::clamp(p, min, max);
    }
    return p;
  };
  const engine::Vec2 next{settle(position.x, velocity_.x, lo.x, hi.x), settle(position.y, velocity_.y, lo.y, hi.y)};
  if (!(next == position)) {
    // Unclamped when elastic, or the spring's positions beyond the end would be cut to the end at
    // once.
    MoveContentTo(next, elastic_);
    runtime().pacer().NoteMotion();
  }
  lastPosition_ = next;
}

void ScrollView::OnDisable() {
  Component::OnDisable();
  // Later drag moves are ignored until a new drag begins.
  dragging_ = false;
  velocity_ = {};
}

}  // namespace vitrina::ui
