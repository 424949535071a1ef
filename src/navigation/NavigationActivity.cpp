/*
 * Runs the app's areas together with the side drawer and the bar icon. A horizontal drag that
 * begins over the drawer's rectangle, with exactly one section on the stack, is relayed to the
 * drawer until it ends; another drag may finish as a click. Drawer actions are mapped to area
 * numbers, and the stack operations overridden here refresh the icon afterwards.
 */
#include "navigation/NavigationActivity.h"

#include <cmath>
#include <map>

#include "navigation/ActionBar.h"
#include "navigation/NavigationDrawer.h"
#include "navigation/NavigationDrawerActionBarButton.h"
#include "platform/engine/Element.h"
#include "platform/ui/Camera.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Picture.h"

namespace vitrina {

namespace {

bool Horizontal(const ui::PointerEvent& event) { return std::abs(event.delta.x) >= std::abs(event.delta.y); }

}  // namespace

// Action text and area number differ in places: "7" gives area 8 and "8" gives 9, while "5" is not
// in the table and gives -1.
int NavigationActivity::AreaForAction(const std::string& action) {
  // Areas 5, 6 and 7 are not opened from the drawer.
  static const std::map<std::string, int> table{{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"7", 8}, {"8", 9}};
  const auto it = table.find(action);
  return it == table.end() ? -1 : it->second;
}

void NavigationActivity::Awake() {
  Activity::Awake();
  if (drawer == nullptr) return;
  navDrawer = &drawer->element();
  cam = navDrawer->Root().GetComponent<ui::Camera>();
}

void NavigationActivity::OnBeginDrag(ui::PointerEvent& event) {
  passingToDrawer = false;
  if (sectionStack.size() != 1 || navDrawer == nullptr) return;
  if (!Horizontal(event)) return;
  // Tests the rectangle instead of relying on pointer hits, because DrawerInputGate takes the
  // closed drawer out of them.
  passingToDrawer = ui::Camera::RectangleContainsScreenPoint(*navDrawer, event.position, cam);
  if (passingToDrawer) ui::ExecuteEvents::ExecuteHierarchy<ui::IDragBeginHandler>(navDrawer, event);
}

void NavigationActivity::OnDrag(ui::PointerEvent& event) {
  if (passingToDrawer && navDrawer != nullptr) ui::ExecuteEvents::ExecuteHierarchy<ui::IDragHandler>(navDrawer, event);
}

void NavigationActivity::OnEndDrag(ui::PointerEvent& event) {
  if (passingToDrawer) {
    passingToDrawer = false;
    if (navDrawer != nullptr) ui::ExecuteEvents::ExecuteHierarchy<ui::IDragEndHandler>(navDrawer, event);
    return;
  }
  engine::Element* selected = event.selectedElement;
  if (selected == nullptr || selected->IsDestroyed()) return;
  const ui::Camera* camera = selected->Root().GetComponent<ui::Camera>();
  // A drag not passed to the drawer still counts as a click when released over the selected
  // element, so a slight slip of the finger does not lose the tap.
  if (ui::Camera::RectangleContainsScreenPoint(*selected, event.position, camera)) {
    ui::ExecuteEvents::Execute<ui::IPointerClickHandler>(selected, event);
  }
}

void NavigationActivity::DrawerItemPressed(const std::string& action) {
  if (drawer != nullptr) drawer->ShowOrHide();
  // Runs before the lookup, so an unknown action still toggles the drawer and pops the stack but
  // opens nothing.
  PopAllSubSections();
  const int area = AreaForAction(action);
  if (area < 0) return;
  PushSubActivityWithSection(area, 0);
}

void NavigationActivity::Back() {
  if (showedNavigation && drawer != nullptr) {
    drawer->ShowOrHide();
    return;
  }
  SubActivity::Back();
}

void NavigationActivity::PushSection(Section* a) {
  Activity::PushSection(a);
  UpdateIcon();
}

void NavigationActivity::Pop() {
  Activity::Pop();
  UpdateIcon();
}

void NavigationActivity::PopTopSection() {
  Activity::PopTopSection();
  UpdateIcon();
}

void NavigationActivity::PopAllSubSections() {
  Activity::PopAllSubSections();
  UpdateIcon();
}

void NavigationActivity::PushSubActivityWithSection(int subactivity, int section) {
  Activity::PushSubActivityWithSection(subactivity, section);
  // Needed here because Activity pushes through SubActivity::PushSection directly, past this
  // class's PushSection and its icon update.
  UpdateIcon();
}

void NavigationActivity::UpdateIcon() {
  if (bar == nullptr || bar->drawerButton == nullptr) return;
  NavigationDrawerActionBarButton& button = *bar->drawerButton;
  if (button.image == nullptr || button.sprites.size() < 2) return;
  // Two or more stacked sections pick sprites[1]; one or none picks sprites[0].
  button.image->SetTexture(button.sprites[sectionStack.size() > 1 ? 1 : 0]);
}

}  // namespace vitrina
