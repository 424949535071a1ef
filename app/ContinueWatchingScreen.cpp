#include "ContinueWatchingScreen.h"

#include <memory>
#include <string>

#include "Animations.h"
#include "CellTemplates.h"
#include "NavigationScreen.h"
#include "Theme.h"
#include "browse/ContinueWatching.h"
#include "navigation/AnimatedWindowAnimState.h"
#include "navigation/NavigationActivity.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/RectMask.h"

namespace vitrina {

namespace {

constexpr float kTitleHeight = 36;

// The list's cells, kept for as long as the program runs (list views recycle by template).
const ui::CellTemplate& CellTemplate() {
  static const ui::CellTemplate cell("Cell", templates::VideoCellOf);
  return cell;
}

// `e`, a strip across the page, with the page's margin on either side.
engine::Element& Indented(engine::Element& e) {
  engine::EdgeInsets insets = e.insets();
  insets.left = insets.right = 20;
  e.SetInsets(insets);
  return e;
}

}  // namespace

void BuildContinueWatching(ScreenParts& parts) {
  auto notifier = std::make_shared<AnimatedWindowAnimState>();
  engine::Element& area = theme::Fill(*parts.areas, "ContinueWatchingScreen");
  // Slides in from the right, over the main menu, like the contact page.
  area.AddComponent<anim::Animator>(animations::Page({360, 0}, false, notifier));
  ContinueWatching& watching = area.AddComponent<ContinueWatching>();

  engine::Element& pageElement = theme::Fill(area, "ContinueWatchingPage");
  pageElement.AddComponent<anim::Animator>(animations::Page({0, 0}, true, notifier));
  Section& page = pageElement.AddComponent<Section>();
  watching.sectionList = {&page};
  theme::Paint(pageElement, theme::kBackground);

  const float top = theme::kActionBarHeight + 8;
  // Kept at the top whichever way the screen turns.
  theme::Label(Indented(theme::TopStrip(pageElement, "ContinueWatchingTitle", top, kTitleHeight)), "Seguir viendo", 24);
  engine::Element& listElement = theme::Fill(pageElement, "ContinueWatchingList", {0, 0, 0, top + kTitleHeight + 8});
  listElement.AddComponent<ui::RectMask>();
  watching.scroller = &listElement.AddComponent<ui::RecyclingListView>();
  watching.cellTemplate = &CellTemplate();
  engine::Element& empty = Indented(theme::TopStrip(pageElement, "ContinueWatchingEmpty", top + kTitleHeight + 24, 48));
  theme::Label(empty, "No hay vídeos empezados", 16, theme::kTextDim);
  watching.emptyNote = &empty;

  const int index = static_cast<int>(parts.nav->sectionList.size());
  parts.nav->sectionList.push_back(&watching);
  AddDrawerTopItem(*parts.drawerPanel, "Seguir viendo", "Seguir viendo", std::to_string(index));
}

}  // namespace vitrina
