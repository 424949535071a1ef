/*
 * Passes a drawer button's action text to the NavigationDrawer found above the item when it was
 * created.
 */
#include "navigation/DrawerItem.h"

#include "navigation/NavigationDrawer.h"
#include "platform/engine/Element.h"

namespace vitrina {

void DrawerItem::Awake() {
  Component::Awake();
  navigationDrawer = element().GetComponentInParent<NavigationDrawer>();
}

void DrawerItem::_ButtonPressed(const std::string& action) {
  if (navigationDrawer != nullptr) navigationDrawer->ItemPressed(action);
}

}  // namespace vitrina
