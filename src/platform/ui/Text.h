#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/ui/TextLayout.h"

namespace vitrina::ui {

// A plain text label, drawn inside its element's rectangle as TextLayout places it. `fontSize` is
// in the element's units. UI thread only.
class Text : public engine::Component {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  engine::Color color() const { return color_; }
  void SetColor(engine::Color color) { color_ = color; }
  const TextLayoutOptions& layout() const { return layout_; }
  void SetLayout(const TextLayoutOptions& layout) { layout_ = layout; }

 private:
  std::string text_;
  float fontSize_ = 24;
  engine::Color color_{1, 1, 1, 1};
  TextLayoutOptions layout_;
};

}  // namespace vitrina::ui
