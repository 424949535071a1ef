#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"

namespace vitrina::ui {

// Fills its element's rectangle, less `margin` on each side, with one colour (backgrounds, bars,
// separators), its corners rounded by `cornerRadius` (in the element's units; at most half the
// shorter side, which makes a pill or a disc) with smooth edges. A widget on the same element (button, toggle) tints it by its
// state. UI thread only.
class ColorRect : public engine::Component {
 public:
  engine::Color color() const { return color_; }
  void SetColor(engine::Color color) { color_ = color; }
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float radius) { cornerRadius_ = radius; }
  const engine::EdgeInsets& margin() const { return margin_; }
  void SetMargin(engine::EdgeInsets margin) { margin_ = margin; }

 private:
  engine::Color color_{1, 1, 1, 1};
  float cornerRadius_ = 0;
  engine::EdgeInsets margin_;
};

}  // namespace vitrina::ui
