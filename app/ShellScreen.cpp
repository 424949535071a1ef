#include "ShellScreen.h"

#include "Animations.h"
#include "Theme.h"
#include "navigation/AnimatedWindowAnimState.h"
#include "navigation/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SectionController.h"
#include "platform/engine/Element.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Camera.h"

namespace vitrina {

void BuildShell(engine::Screen& screen, ScreenParts& parts) {
  engine::Element& root = screen.CreateRoot("Screen");
  root.AddComponent<ui::Camera>().SetLayoutUnits(true);
  root.Stretch();
  theme::Paint(root, theme::kBackground);

  engine::Element& shellElement = theme::Fill(root, "Shell");
  // The shell is the screen itself: shown from the start, never pushed.
  shellElement.AddComponent<anim::Animator>(animations::Page({0, 0}, false, nullptr));
  UIManager& shell = shellElement.AddComponent<UIManager>();
  parts.shell = &shell;
  // The shell's first child is its main view; the black cover is drawn above it.
  parts.areas = &theme::Fill(shellElement, "ShellView");
  engine::Element& black = theme::Fill(shellElement, "BlackScreen");
  theme::Paint(black, theme::kBlack);
  shell.blackScreen = &black;
}

}  // namespace vitrina
