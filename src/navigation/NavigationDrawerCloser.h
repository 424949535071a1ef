#pragma once

#include "platform/engine/Component.h"

namespace vitrina {

class NavigationActivity;

// The area outside the open drawer: a tap there closes the drawer. UI thread only.
class NavigationDrawerCloser : public engine::Component {
 public:
  // The nearest NavigationActivity on the element or its ancestors, found by the creation step.
  NavigationActivity* navigationActivity = nullptr;

  // Bound to the area: closes the drawer when the activity allows the drawer and it is open.
  void CloseDrawer();

 protected:
  void Awake() override;
};

}  // namespace vitrina
