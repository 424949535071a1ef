/*
 * Builds the player area as a single page, with a black video box holding a notice and a title
 * label under it, and registers it with the navigation activity. parts.areas and parts.nav must be
 * set beforehand.
 */
#include "PlayerAreaScreen.h"

#include <memory>

#include "Animations.h"
#include "Theme.h"
#include "browse/EmptyPlayerArea.h"
#include "navigation/AnimatedWindowAnimState.h"
#include "navigation/NavigationActivity.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/ui/Camera.h"

namespace vitrina {

void BuildPlayerArea(ScreenParts& parts) {
  auto notifier = std::make_shared<AnimatedWindowAnimState>();
  engine::Element& area = theme::Fill(*parts.areas, "PlayerArea");
  // Slides in from the right, over the main menu.
  area.AddComponent<anim::Animator>(animations::Page({360, 0}, false, notifier));
  EmptyPlayerArea& player = area.AddComponent<EmptyPlayerArea>();

  engine::Element& pageElement = theme::Fill(area, "PlayerPage");
  pageElement.AddComponent<anim::Animator>(animations::Page({0, 0}, true, notifier));
  Section& page = pageElement.AddComponent<Section>();
  player.sectionList = {&page};
  theme::Paint(pageElement, theme::kBackground);
  // 202.5 is 360 * 9 / 16, a 16:9 picture across the 360-unit width. The title starts at 214,
  // which leaves a gap of 11.5 under it.
  engine::Element& screenBox = theme::TopStrip(pageElement, "VideoScreen", theme::kActionBarHeight, 202.5f);
  theme::Paint(screenBox, theme::kBlack);
  theme::Label(theme::Fill(screenBox, "Notice", {16, 0, 16, 0}), "El reproductor llegará pronto.", 15, theme::kTextDim, theme::kCentred);
  engine::Element& title = theme::TopStrip(pageElement, "VideoTitle", theme::kActionBarHeight + 214, 64);
  player.title = &theme::Label(title, "", 20, theme::kText,
                               {ui::HorizontalAlignment::Left, ui::VerticalAlignment::Top, true, true});
  // Adds side margins only: the bottom and top insets are passed back unchanged, since they hold
  // the strip's place and height.
  title.SetInsets({16, title.insets().bottom, 16, title.insets().top});
  parts.nav->sectionList.push_back(&player);
}

}  // namespace vitrina
