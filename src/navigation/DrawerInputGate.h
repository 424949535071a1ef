#pragma once

#include "platform/engine/Component.h"

namespace vitrina {

class NavigationActivity;

// Keeps the drawer's area out of the pointer hit tests while the drawer is closed, so that the
// areas beneath take their taps and drags (and the activity hands horizontal drags to the drawer),
// and in them while it is open or being dragged. Needs a ui::CanvasGroup on its element.
// UI thread only.
class DrawerInputGate : public engine::Component {
 public:
  // Set by the screen construction.
  NavigationActivity* navigationActivity = nullptr;

 protected:
  void Update() override;
};

}  // namespace vitrina
