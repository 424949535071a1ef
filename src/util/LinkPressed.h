#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/IPointerClickHandler.h"

namespace vitrina {

namespace ui {
class RichText;
}

// Makes the links of the rich-text label on the same element tappable: a tap over a link raises
// onLinkPressed with that link's identifier; a tap outside every link raises nothing. The tap is
// located through the camera that draws the label's canvas (none for a screen overlay).
// UI thread only.
class LinkPressed : public engine::Component, public ui::IPointerClickHandler {
 public:
  // The label on the same element, found by the creation step; null when there is none (logged).
  ui::RichText* myText = nullptr;
  // Listeners are attached by the screen construction.
  engine::Event<std::string> onLinkPressed;

  void OnPointerClick(ui::PointerEvent& event) override;

 protected:
  void Awake() override;
};

}  // namespace vitrina
