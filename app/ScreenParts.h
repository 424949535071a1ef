#pragma once

#include <memory>
#include <vector>

#include "Icons.h"
#include "platform/ui/CellTemplate.h"

namespace vitrina {

namespace engine {
class Element;
}

class ActionBar;
class MainMenuManager;
class NavigationActivity;
class RubricSelector;
class ScrollerController;
class UIManager;
class VideoAreaNotice;

// What the construction files of the screens hand one another while the screens are built: the
// components each one makes that another wires to. Lives for the construction only, except the
// cell templates, which the screens keep (ScreenTemplates).
struct ScreenParts {
  icons::Set icons;
  UIManager* shell = nullptr;
  NavigationActivity* nav = nullptr;
  engine::Element* areas = nullptr;
  ActionBar* bar = nullptr;
  engine::Element* drawerList = nullptr;  // the drawer's rubric list content
  engine::Element* drawerPanel = nullptr;  // the drawer's sliding panel
  MainMenuManager* menu = nullptr;
  engine::Element* mainPage = nullptr;  // the main menu's one page
  ScrollerController* scroller = nullptr;
  RubricSelector* selector = nullptr;
  engine::Element* cover = nullptr;
  VideoAreaNotice* notice = nullptr;  // the video area's words where it has nothing to show
};

}  // namespace vitrina
