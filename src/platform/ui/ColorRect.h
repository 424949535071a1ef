#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace vitrina::ui {

// Fills its element's rectangle with one colour (backgrounds, bars, separators). A widget on the
// same element (button, toggle) tints it by its state. UI thread only.
class ColorRect : public engine::Component {
 public:
  engine::Color color() const { return color_; }
  void SetColor(engine::Color color) { color_ = color; }

 private:
  engine::Color color_{1, 1, 1, 1};
};

}  // namespace vitrina::ui
