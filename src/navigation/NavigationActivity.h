#pragma once

#include <string>

#include "navigation/Activity.h"
#include "platform/ui/IDragBeginHandler.h"
#include "platform/ui/IDragEndHandler.h"
#include "platform/ui/IDragHandler.h"

namespace vitrina {

namespace anim {
class Animator;
}
namespace engine {
class Element;
}
namespace ui {
class Camera;
}

class ActionBar;
class NavigationDrawer;

// The activity that holds the app's areas (main menu, player, ...) and owns the side drawer. A
// horizontal drag that begins over the drawer's rectangle while only the bottom area is shown is
// handed to the drawer; a short drag that began on a button still counts as a tap of it. After
// each stack operation the action bar's drawer button shows the back icon while more than one
// area is stacked, the menu icon otherwise. UI thread only.
class NavigationActivity : public Activity, public ui::IDragBeginHandler, public ui::IDragHandler, public ui::IDragEndHandler {
 public:
  // Drawer item actions and the areas they open; an action not listed opens nothing.
  static int AreaForAction(const std::string& action);

  // Set by the creation step: the drawer's element (its rectangle is the hit area of drags) and
  // the camera of the drawer's canvas, null when that canvas is a screen overlay.
  engine::Element* navDrawer = nullptr;
  ui::Camera* cam = nullptr;
  // True while the current drag is being handed to the drawer.
  bool passingToDrawer = false;
  // Set by the screen construction.
  NavigationDrawer* drawer = nullptr;
  ActionBar* bar = nullptr;
  anim::Animator* drawerAnim = nullptr;
  bool navEnabled = true;
  // True while the drawer is open; written by the drawer.
  bool showedNavigation = false;

  void OnBeginDrag(ui::PointerEvent& event) override;
  void OnDrag(ui::PointerEvent& event) override;
  void OnEndDrag(ui::PointerEvent& event) override;

  // A drawer item was tapped: closes the drawer, returns to the bottom area and opens the area
  // of `action` at its first page (nothing more for an action outside the table).
  virtual void DrawerItemPressed(const std::string& action);

  // Closes an open drawer and does nothing else; otherwise the SubActivity back.
  void Back() override;

  // The inherited operation, then the icon update.
  using Activity::PushSection;
  void PushSection(Section* a) override;
  void Pop() override;
  void PopTopSection() override;
  void PopAllSubSections() override;
  void PushSubActivityWithSection(int subactivity, int section) override;

 protected:
  // The Activity step, then navDrawer and cam from the drawer.
  void Awake() override;

 private:
  void UpdateIcon();
};

}  // namespace vitrina
