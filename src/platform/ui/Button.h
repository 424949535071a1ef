#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"

namespace vitrina::ui {

// A button: a tap on it raises onClick while it is interactable. UI thread only.
class Button : public Selectable, public IPointerClickHandler {
 public:
  engine::Event<> onClick;

  void OnPointerClick(PointerEvent& event) override;
};

}  // namespace vitrina::ui
