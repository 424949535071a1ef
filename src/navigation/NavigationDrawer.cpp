/*
 * Turns drags and taps into the drawer's pose and open state. Start copies the animators out of
 * the activity, so the activity's fields must be filled by then. During a drag OpenFraction maps
 * the pointer to a time in the panel's state, and the release decides whether the shared
 * showedNavigation flag flips. ShowOrHide flips the same flag without a drag.
 */
#include "navigation/NavigationDrawer.h"

#include <algorithm>
#include <cmath>

#include "navigation/ActionBar.h"
#include "navigation/CustomScrollRect.h"
#include "navigation/NavigationActivity.h"
#include "navigation/NavigationDrawerActionBarButton.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace vitrina {

namespace {

const anim::ParameterId kNavigation{"navigation"};
const anim::ParameterId kSwiping{"swiping"};
constexpr const char* kIdleToShow = "IdleToShow";
constexpr const char* kBar = "Bar";
constexpr const char* kBarBack = "Bar_Back";

}  // namespace

void NavigationDrawer::Start() {
  Component::Start();
  navigationActivity = element().GetComponentInParent<NavigationActivity>();
  if (navigationActivity == nullptr) {
    engine::Log::Error("Navigation Drawer needs a parent NavigationActivity");
    return;
  }
  canvasAnim = navigationActivity->drawerAnim;
  ActionBar* bar = navigationActivity->bar;
  navButtonAnim = bar != nullptr && bar->drawerButton != nullptr ? bar->drawerButton->Anim() : nullptr;
  for (engine::Element* hidden : carrierHiddenButtons) {
    if (hidden != nullptr) hidden->SetActive(false);
  }
}

// The stack must hold exactly one area, so an empty stack refuses gestures too. An open drawer
// passes at any depth and can still be dragged shut, but navEnabled false blocks even that.
bool NavigationDrawer::GesturesAllowed() const {
  if (navigationActivity == nullptr || !navigationActivity->navEnabled) return false;
  return navigationActivity->sectionStack.size() == 1 || navigationActivity->showedNavigation;
}

// On a screen 1600 wide the full travel is 1100. Closed, a drag from 100 to 650 gives 550 / 1100 =
// 0.5. Open, a drag from 1000 to 725 gives c = -0.25 and so 1 - 0.25 = 0.75.
float NavigationDrawer::OpenFraction(float pointerX) const {
  float c = (pointerX - x) / (static_cast<float>(runtime().screenSettings().width) * kWidthFraction);
  if (navigationActivity != nullptr && navigationActivity->showedNavigation) c = 1 - std::clamp(-c, 0.0f, 1.0f);
  return std::clamp(c, 0.0f, 1.0f);
}

void NavigationDrawer::OnBeginDrag(ui::PointerEvent& event) {
  if (!GesturesAllowed()) return;
  if (std::abs(event.delta.x) >= std::abs(event.delta.y)) x = event.position.x;
}

void NavigationDrawer::OnDrag(ui::PointerEvent& event) {
  if (!GesturesAllowed()) return;
  if (canvasAnim != nullptr) canvasAnim->SetBool(kSwiping, true);
  const float t = OpenFraction(event.position.x);
  if (navButtonAnim != nullptr) {
    // Speed 0 holds the button at the pose for t instead of letting it play on; OnEndDrag sets the
    // speed back to 1.
    navButtonAnim->SetSpeed(0);
    navButtonAnim->Play(kBar, 0, t);
  }
  if (canvasAnim != nullptr) canvasAnim->Play(kIdleToShow, 0, t);
}

void NavigationDrawer::OnEndDrag(ui::PointerEvent& event) {
  if (!GesturesAllowed()) return;
  // Read before open flips, because OpenFraction measures from the closed or the open end
  // according to that same flag. Exactly 0.5 changes nothing.
  const float t = OpenFraction(event.position.x);
  bool& open = navigationActivity->showedNavigation;
  if ((t < 0.5f && open) || (t > 0.5f && !open)) {
    if (canvasAnim != nullptr) canvasAnim->Play(kIdleToShow, 0, t);
    open = !open;
  }
  if (navButtonAnim != nullptr) {
    navButtonAnim->Play(open ? kBar : kBarBack, 0, 1);
    navButtonAnim->SetSpeed(1);
  }
  if (canvasAnim != nullptr) {
    canvasAnim->SetBool(kNavigation, open);
    canvasAnim->SetBool(kSwiping, false);
  }
}

void NavigationDrawer::ShowOrHide() {
  if (navigationActivity == nullptr) return;
  bool& open = navigationActivity->showedNavigation;
  // Chosen from the state before the toggle: an open drawer plays Bar_Back from its start.
  if (navButtonAnim != nullptr) navButtonAnim->Play(open ? kBarBack : kBar, 0, 0);
  open = !open;
  if (scrollRect != nullptr) scrollRect->SetVerticalNormalizedPosition(1);
  if (canvasAnim != nullptr) canvasAnim->SetBool(kNavigation, open);
}

void NavigationDrawer::ItemPressed(const std::string& action) {
  if (navigationActivity != nullptr) navigationActivity->DrawerItemPressed(action);
}

}  // namespace vitrina
