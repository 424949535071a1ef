#include "platform/ui/ScrollFade.h"

#include <algorithm>

#include "platform/engine/Element.h"
#include "platform/ui/ScrollView.h"

namespace vitrina::ui {

void ScrollFade::Update() {
  Component::Update();
  float above = 0;
  float below = 0;
  if (engine::Element* content = view != nullptr ? view->content() : nullptr) {
    // The content's rectangle is in the viewport's units, from the viewport's lower-left corner.
    const engine::Rect c = content->rect();
    above = c.y + c.height - view->element().rect().height;
    below = -c.y;
  }
  const auto opacity = [this](float hidden) { return std::clamp(hidden / fullAt, 0.0f, 1.0f); };
  if (top != nullptr) top->SetOpacity(opacity(above));
  if (bottom != nullptr) bottom->SetOpacity(opacity(below));
}

}  // namespace vitrina::ui
