/*
 * Reads the toggle afresh on each update instead of subscribing to its changes.
 */
#include "ToggleKnob.h"

#include "platform/engine/Element.h"
#include "platform/ui/Toggle.h"

namespace vitrina {

void ToggleKnob::Update() {
  if (toggle == nullptr || knob == nullptr) return;
  knob->SetOffset({toggle->isOn() ? travel : 0, 0});
}

}  // namespace vitrina
