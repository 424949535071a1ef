/*
 * Turns a tap into a drawer toggle, guarded by the open flag of the nearest activity above.
 */
#include "navigation/NavigationDrawerCloser.h"

#include "navigation/NavigationActivity.h"
#include "navigation/NavigationDrawer.h"
#include "platform/engine/Element.h"

namespace vitrina {

void NavigationDrawerCloser::Awake() {
  Component::Awake();
  navigationActivity = element().GetComponentInParent<NavigationActivity>();
}

void NavigationDrawerCloser::CloseDrawer() {
  if (navigationActivity == nullptr || navigationActivity->drawer == nullptr) return;
  // ShowOrHide is a toggle, so without the showedNavigation test a tap here would open a closed
  // drawer.
  if (navigationActivity->navEnabled && navigationActivity->showedNavigation) navigationActivity->drawer->ShowOrHide();
}

}  // namespace vitrina
