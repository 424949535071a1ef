#pragma once

#include "platform/engine/Component.h"

namespace vitrina {

namespace engine {
class Element;
}
namespace ui {
class Toggle;
}

// Draws a switch's state: every frame it puts `knob` at the left end of its track while `toggle`
// is off and `travel` units to the right while it is on, whoever changed the value. Set by the
// screen construction; does nothing while either is missing. UI thread only.
class ToggleKnob : public engine::Component {
 public:
  ui::Toggle* toggle = nullptr;
  engine::Element* knob = nullptr;
  float travel = 0;

 protected:
  void Update() override;
};

}  // namespace vitrina
