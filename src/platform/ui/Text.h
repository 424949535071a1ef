#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace vitrina::ui {

// A plain text label, drawn inside its element's rectangle. `fontSize` is in the element's units.
// UI thread only.
class Text : public engine::Component {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }

 private:
  std::string text_;
  float fontSize_ = 24;
};

}  // namespace vitrina::ui
