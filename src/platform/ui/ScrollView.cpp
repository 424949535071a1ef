#include "platform/ui/ScrollView.h"

#include <algorithm>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"

namespace vitrina::ui {

void ScrollView::SetContent(engine::Element* content) {
  if (content != nullptr && content->parent() != &element()) {
    engine::Log::Error("Scroll view \"" + element().name() + "\": its content must be a child of its element.");
    return;
  }
  content_ = content;
  contentLife_ = content != nullptr ? content->LifeToken() : std::weak_ptr<void>();
}

bool ScrollView::ContentUsable() const { return content_ != nullptr && !contentLife_.expired() && !content_->IsDestroyed(); }

engine::Vec2 ScrollView::Range() const {
  const engine::Rect v = element().rect();
  const engine::Rect c = content_->rect();
  return {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
}

engine::Vec2 ScrollView::normalizedPosition() const {
  if (!ContentUsable()) return {0, 1};
  const engine::Vec2 range = Range();
  const engine::Rect c = content_->rect();
  return {range.x > 0 ? std::clamp(-c.x / range.x, 0.0f, 1.0f) : 0.0f, range.y > 0 ? std::clamp(-c.y / range.y, 0.0f, 1.0f) : 1.0f};
}

void ScrollView::MoveContentTo(engine::Vec2 position) {
  const engine::Vec2 before = normalizedPosition();
  const engine::Vec2 range = Range();
  engine::Rect c = content_->rect();
  c.x = range.x > 0 ? std::clamp(position.x, -range.x, 0.0f) : 0.0f;
  c.y = range.y > 0 ? std::clamp(position.y, -range.y, 0.0f) : element().rect().height - c.height;
  content_->SetRect(c);
  const engine::Vec2 after = normalizedPosition();
  if (!(after == before)) onValueChanged.Raise(after);
}

void ScrollView::SetNormalizedPosition(engine::Vec2 position) {
  if (!ContentUsable()) return;
  const engine::Vec2 range = Range();
  MoveContentTo({-std::clamp(position.x, 0.0f, 1.0f) * range.x, -std::clamp(position.y, 0.0f, 1.0f) * range.y});
}

void ScrollView::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition({value, verticalNormalizedPosition()}); }

void ScrollView::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition({horizontalNormalizedPosition(), value}); }

void ScrollView::OnBeginDrag(PointerEvent&) {
  if (IsActiveAndEnabled() && ContentUsable()) dragging_ = true;
}

void ScrollView::OnDrag(PointerEvent& event) {
  if (!dragging_ || !ContentUsable()) return;
  const float scale = element().WorldScale();
  if (scale <= 0) return;
  const engine::Rect c = content_->rect();
  MoveContentTo({c.x + (horizontal_ ? event.delta.x / scale : 0), c.y + (vertical_ ? event.delta.y / scale : 0)});
}

void ScrollView::OnEndDrag(PointerEvent&) { dragging_ = false; }

void ScrollView::OnDisable() {
  Component::OnDisable();
  dragging_ = false;
}

}  // namespace vitrina::ui
