/*
 * Compares the content's rectangle with the viewport's size each frame and turns the length
 * sticking out past each edge into the opacity of that edge's fade.
 */
#include "platform/ui/ScrollFade.h"

#include <algorithm>

#include "platform/engine/Element.h"
#include "platform/ui/ScrollView.h"

namespace vitrina::ui {

void ScrollFade::Update() {
  Component::Update();
  float above = 0, below = 0, before = 0, after = 0;
  if (engine::Element* content = view != nullptr ? view->content() : nullptr) {
    // The content's rectangle is in the viewport's units, from the viewport's lower-left corner.
    const engine::Rect c = content->rect();
    const engine::Rect v = view->element().rect();
    // In a view 200 high, content 300 high at y -30 has 70 units hidden above and 30 below.
    above = c.y + c.height - v.height;
    below = -c.y;
    before = -c.x;
    after = c.x + c.width - v.width;
  }
  const auto show = [this](engine::Element* fade, float hidden) {
    if (fade == nullptr) return;
    // With `fullAt` at 16, 8 hidden units give 0.5; negative lengths clamp to 0.
    const float opacity = std::clamp(hidden / fullAt, 0.0f, 1.0f);
    if (fade->opacity() != opacity) fade->SetOpacity(opacity);
  };
  show(top, above);
  show(bottom, below);
  show(left, before);
  show(right, after);
}

}  // namespace vitrina::ui
