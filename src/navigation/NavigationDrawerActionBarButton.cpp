/*
 * Routes a press of the button by the depth of the activity's stack, either to the drawer's toggle
 * or to the shell, which delivers it to the innermost page.
 */
#include "navigation/NavigationDrawerActionBarButton.h"

#include "navigation/NavigationActivity.h"
#include "navigation/NavigationDrawer.h"
#include "navigation/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "util/SoundManager.h"

namespace vitrina {

void NavigationDrawerActionBarButton::Awake() {
  Component::Awake();
  navigationActivity = element().GetComponentInParent<NavigationActivity>();
  // Set in the creation step because the drawer copies it through Anim() in its start step.
  anim_ = element().GetComponent<anim::Animator>();
}

void NavigationDrawerActionBarButton::_OnButtonPressed() {
  if (SoundManager* sounds = SoundManager::instance()) sounds->PlaySound(0);
  if (navigationActivity == nullptr) return;
  // An empty stack counts as the bottom area too.
  if (navigationActivity->sectionStack.size() < 2) {
    if (navigationActivity->drawer != nullptr) navigationActivity->drawer->ShowOrHide();
    return;
  }
  if (UIManager* shell = UIManager::Instance()) shell->BackPressed();
}

}  // namespace vitrina
