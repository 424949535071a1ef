/*
 * Refits at start and on every update from the parent's current height, so no earlier size is
 * kept.
 */
#include "WholeRows.h"

#include <cmath>

#include "platform/engine/Element.h"

namespace vitrina {

void WholeRows::Start() {
  Component::Start();
  Fit();
}

void WholeRows::Update() {
  Component::Update();
  Fit();
}

void WholeRows::Fit() {
  const engine::Element* parent = element().parent();
  if (rowHeight <= 0 || parent == nullptr) return;
  const float space = parent->rect().height;
  // Rows of 80 in a parent 500 high give 6, so 480.
  const float rows = std::floor(space / rowHeight);
  const float height = rows >= 1 ? rows * rowHeight : space;
  const engine::EdgeInsets wanted{0, -height, 0, 0};
  // Already in place: the setters run only when something differs.
  if (element().anchorMin() == engine::Vec2{0, 1} && element().anchorMax() == engine::Vec2{1, 1} && element().insets() == wanted) return;
  element().SetAnchors({0, 1}, {1, 1});
  element().SetInsets(wanted);
}

}  // namespace vitrina
