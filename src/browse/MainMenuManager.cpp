/*
 * Fills the menu page from the stored catalogue and sends a chosen video from OpenVideo through
 * _GoToSong to the player area, then pushes the section that shows it. The shell's current section
 * decides where a push goes and whether a back step meets an open drawer.
 */
#include "browse/MainMenuManager.h"

#include "account/PlayerData.h"
#include "browse/RubricSelector.h"
#include "browse/ScrollerController.h"
#include "browse/VideoPlayerArea.h"
#include "catalogue/store/Video.h"
#include "navigation/LoginOverlay.h"
#include "navigation/NavigationActivity.h"
#include "navigation/NavigationDrawer.h"
#include "navigation/UIManager.h"
#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"

namespace vitrina {

engine::SingleInstance<MainMenuManager> MainMenuManager::cached_;

MainMenuManager* MainMenuManager::Instance() { return cached_.GetOrFindAny(); }

ScrollerController* MainMenuManager::Scroller() const { return element().GetComponent<ScrollerController>(); }

// Called at each showing, not once in Start, so a timeout set while another page was up is
// replaced on return.
void MainMenuManager::KeepSystemSleep() {
  runtime().screenSettings().sleepTimeout = engine::ScreenSettings::kSystemSleepSetting;
}

void MainMenuManager::Start() {
  SubActivity::Start();
  engine::ScreenSettings& screen = runtime().screenSettings();
  screen.fullScreen = false;
  screen.orientation = engine::ScreenOrientation::Portrait;
  // The stored catalogue is usable at once, before (and without) the start-up refresh.
  if (rSelector == nullptr) return;
  rSelector->RefreshList();
  // With no rubric buttons, Init is left to ShowDefaultSection or InstantShow(true), which call it
  // without this check.
  if (rSelector->rubricButtons.empty()) return;
  if (ScrollerController* scroller = Scroller()) scroller->Init();
}

void MainMenuManager::ShowDefaultSection() {
  if (ScrollerController* scroller = Scroller()) scroller->Init();
  KeepSystemSleep();
  SubActivity::ShowDefaultSection();
}

void MainMenuManager::InstantShow(bool b) {
  if (b) {
    KeepSystemSleep();
    if (ScrollerController* scroller = Scroller()) scroller->Init();
  }
  SubActivity::InstantShow(b);
}

void MainMenuManager::_GoToSong(const Video& s) {
  if (!PlayerData::LoggedInBefore()) {
    if (LoginOverlay* login = LoginOverlay::Find()) login->Show(true);
    return;
  }
  // The player gets the video before the push, so its page is already filled when it appears.
  if (VideoPlayerArea* player = VideoPlayerArea::Find()) player->SetVideo(s);
  UIManager* shell = UIManager::Instance();
  Section* current = shell != nullptr ? shell->CurrentSection() : nullptr;
  // The cast of a null section is null, so without a shell nothing is pushed.
  if (auto* activity = dynamic_cast<SubActivity*>(current)) activity->PushSection(1);
}

void MainMenuManager::OpenVideo(const Video& s) {
  if (MainMenuManager* menu = Instance()) menu->_GoToSong(s);
}

void MainMenuManager::Back() {
  UIManager* shell = UIManager::Instance();
  auto* activity = shell != nullptr ? dynamic_cast<NavigationActivity*>(shell->CurrentSection()) : nullptr;
  // An open drawer uses up the back step: the base Back is skipped, so one press does not also
  // leave the page.
  if (activity != nullptr && activity->showedNavigation && activity->drawer != nullptr) {
    activity->drawer->ShowOrHide();
    return;
  }
  SubActivity::Back();
}

}  // namespace vitrina
