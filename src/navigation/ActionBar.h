#pragma once

#include "platform/engine/Component.h"

namespace vitrina {

class NavigationDrawerActionBarButton;

// The top bar of the app, carrying the drawer button. UI thread only.
class ActionBar : public engine::Component {
 public:
  // Set by the screen construction.
  NavigationDrawerActionBarButton* drawerButton = nullptr;

  // The one ActionBar of the loaded screen, found on first use and cached until it is destroyed.
  // Null when there is none.
  static ActionBar* Instance();
};

}  // namespace vitrina
