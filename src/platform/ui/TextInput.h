#pragma once

#include <string>

#include "platform/ui/Selectable.h"

namespace vitrina::ui {

// A one-line text input field. Its text is what the user typed or what code set; while it is not
// interactable the user cannot change it. UI thread only.
class TextInput : public Selectable {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace vitrina::ui
