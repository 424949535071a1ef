/*
 * Sizes and places a scroll thumb each frame from the heights of view and content and the scroll
 * position, touching the element only when something changed.
 */
#include "platform/ui/ScrollIndicator.h"

#include <algorithm>

#include "platform/engine/Element.h"
#include "platform/ui/ScrollView.h"

namespace vitrina::ui {

void ScrollIndicator::Update() {
  Component::Update();
  if (view == nullptr || thumb == nullptr) return;
  const engine::Element* content = view->content();
  const float shown = view->element().rect().height;
  const float total = content != nullptr ? content->rect().height : 0;
  const bool scrolls = total > shown && shown > 0;
  if (thumb->activeSelf() != scrolls) thumb->SetActive(scrolls);
  if (!scrolls) return;
  // A view of 200 over content of 800 gives a thumb of 50; the outer min keeps it inside a view
  // shorter than `minLength`.
  const float length = std::min(shown, std::max(minLength, shown * shown / total));
  // Normalised 1 is the top of the content in view, 0 its bottom.
  const float top = (1 - std::clamp(view->verticalNormalizedPosition(), 0.0f, 1.0f)) * (shown - length);
  engine::EdgeInsets insets = thumb->insets();
  insets.top = top;
  // Measured down from the top anchor, hence negative: a top of 75 and a length of 50 give -125.
  insets.bottom = -(top + length);
  if (!(insets == thumb->insets())) thumb->SetInsets(insets);
}

}  // namespace vitrina::ui
