/*
 * Carries a released back key down to the innermost current section, whose Back() may climb
 * through its parents to the shell's own Back().
 */
#include "navigation/UIManager.h"

#include "navigation/LoginOverlay.h"
#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "platform/os/AppTask.h"
#include "util/LoadingIndicator.h"

namespace vitrina {

engine::SingleInstance<UIManager> UIManager::instance_;

namespace {

bool LoadingShown() {
  LoadingIndicator* indicator = LoadingIndicator::Instance();
  return indicator != nullptr && indicator->Visible();
}

bool Shown(const engine::Element* e) { return e != nullptr && e->activeInHierarchy(); }

}  // namespace

UIManager* UIManager::Instance() { return instance_.Get(); }

void UIManager::Awake() {
  Activity::Awake();
  instance_.Set(*this);
  RegisterScreenShell(this);
  if (blackScreen != nullptr) blackScreen->SetActive(false);
}

void UIManager::Start() {
  Activity::Start();
  ShowTopOrDefault();
}

void UIManager::Update() {
  Activity::Update();
  if (!runtime().input().BackKeyUp()) return;
  if (LoadingShown()) return;
  // The splash is tested before the content, so with both shown the key is dropped.
  if (LoginOverlay* login = LoginOverlay::Find()) {
    if (Shown(login->SplashScreen())) return;
    if (Shown(login->Content())) {
      login->_BACKPRESSED();
      return;
    }
  }
  BackPressed();
}

void UIManager::BackPressed() {
  // A plain section returns itself and an empty container null, so the descent ends at a leaf or
  // with nothing to call.
  Section* a = CurrentSection();
  while (a != nullptr && a->CurrentSection() != a) a = a->CurrentSection();
  if (a != nullptr) a->Back();
}

void UIManager::Back() {
  // Tested here too, since a page's back button can reach this without the key poll.
  if (LoadingShown()) return;
  if (sectionStack.size() > 1) {
    PopTopSection();
    return;
  }
  os::AppTask::MoveTaskToBack();
}

}  // namespace vitrina
