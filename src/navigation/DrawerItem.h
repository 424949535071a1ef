#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace vitrina {

class NavigationDrawer;

// An item of the side drawer; its button is bound to _ButtonPressed with the item's action text.
// UI thread only.
class DrawerItem : public engine::Component {
 public:
  // The nearest NavigationDrawer on the item's element or its ancestors, found by the creation step.
  NavigationDrawer* navigationDrawer = nullptr;

  // Hands the action to the drawer; nothing when the item has no drawer above it.
  void _ButtonPressed(const std::string& action);

 protected:
  void Awake() override;
};

}  // namespace vitrina
