/*
 * Builds the search area and wires it to the objects that drive it. The page's field, count, list
 * and message are created first and handed to the SearchController as pointers, then the
 * controller gets the index, the navigation activity and its own area number. The action bar's
 * button and the drawer's row both end in the controller's Open. Refreshes reach the index through
 * the API's completion event, apart from the page.
 */
#include "SearchScreen.h"

#include <memory>

#include "Animations.h"
#include "CellTemplates.h"
#include "NavigationScreen.h"
#include "Theme.h"
#include "catalogue/refresh/API.h"
#include "navigation/ActionBar.h"
#include "navigation/AnimatedWindowAnimState.h"
#include "navigation/NavigationActivity.h"
#include "navigation/SubActivity.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/TextInput.h"
#include "search/SearchController.h"
#include "search/SearchIndex.h"

namespace vitrina {

namespace {

constexpr float kFieldRow = 60;
constexpr float kCountRow = 28;

// The result cells, kept for as long as the program runs (list views recycle by template).
const ui::CellTemplate& ResultTemplate() {
  static const ui::CellTemplate cell("Result", templates::VideoCellOf);
  return cell;
}

// Lays the page out from the top down and leaves in `controller` pointers to the parts it made.
// The page starts under the action bar, so each offset includes that bar's height.
void BuildPage(engine::Element& page, SearchController& controller) {
  theme::Paint(page, theme::kBackground);
  engine::Element& row = theme::TopStrip(page, "SearchRow", theme::kActionBarHeight, kFieldRow);
  theme::Paint(row, theme::kBar);
  engine::Element& fieldElement = theme::Fill(row, "SearchField", {12, 8, 12, 8});
  theme::Paint(fieldElement, theme::kSurfaceRaised);
  ui::TextInput& field = fieldElement.AddComponent<ui::TextInput>();
  field.textColor = theme::kText;
  field.placeholderColor = theme::kTextDim;
  field.SetPlaceholder("Buscar vídeos");
  controller.field = &field;

  // With a bar of 56, the field row spans 56 to 116, the count 116 to 144, and the list runs from
  // 144 to the page's bottom.
  const float countTop = theme::kActionBarHeight + kFieldRow;
  const float listTop = countTop + kCountRow;
  engine::Element& countElement = theme::TopStrip(page, "SearchCount", countTop, kCountRow);
  // Repeats the strip's vertical place, since SetInsets takes all four sides, and adds 16 units of
  // margin left and right.
  countElement.SetInsets({16, -listTop, 16, countTop});
  controller.count = &theme::Label(countElement, "", 13, theme::kTextDim);

  engine::Element& list = theme::Fill(page, "SearchResults", {0, 0, 0, listTop});
  list.AddComponent<ui::RectMask>();
  controller.list = &list.AddComponent<ui::RecyclingListView>();
  controller.cellTemplate = &ResultTemplate();

  // Shares the list's space, starting 24 units below its top edge, at 168; it is created after the
  // list.
  controller.message = &theme::Label(theme::Fill(page, "SearchMessage", {20, 0, 20, listTop + 24}), "", 16, theme::kTextDim,
                                     {ui::HorizontalAlignment::Center, ui::VerticalAlignment::Top, true, true});
}

void BuildSearchButton(ScreenParts& parts, SearchController& controller) {
  engine::Element& bar = parts.bar->element();
  engine::Element& buttonElement = bar.CreateChild("SearchButton");
  // Anchored to the bar's right edge over its full height, 56 units wide, so it stays in that
  // corner when the bar's width changes.
  buttonElement.SetAnchors({1, 0}, {1, 1});
  buttonElement.SetInsets({-56, 0, 0, 0});
  theme::Paint(buttonElement, {1, 1, 1, 1});
  ui::Button& button = buttonElement.AddComponent<ui::Button>();
  button.normalColor = theme::kBar;
  button.pressedColor = theme::kSurfaceRaised;
  button.onClick.Subscribe([&controller] { controller.Open(); });
  theme::Fill(buttonElement, "Icon", {16, 16, 16, 16}).AddComponent<ui::Picture>().SetTexture(parts.icons.search);
}

}  // namespace

SearchIndex& BuildSearchIndex(engine::Screen& screen) {
  SearchIndex& index = screen.CreateRoot("SearchIndex").AddComponent<SearchIndex>();
  // Asked each time rather than read once, so the index sees whether a refresh is fetching at that
  // moment.
  index.catalogueWriting = [] { return static_cast<bool>(API::fetching); };
  // Every refresh ends here, committed or not: the upkeep finds out what changed, if anything.
  engine::WeakRef<SearchIndex> weak(&index);
  // This subscription is not tied to the screen's life, so it holds the index weakly: a refresh
  // that completes after the index is gone does nothing here.
  API::OnRefreshCompleted.Subscribe([weak](bool) {
    if (SearchIndex* live = weak.Get()) live->RequestUpkeep();
  });
  return index;
}

// The area and its page share one notifier between their two animations, which is why it is made
// before either of them.
void BuildSearchScreen(engine::Screen& screen, ScreenParts& parts) {
  auto notifier = std::make_shared<AnimatedWindowAnimState>();
  engine::Element& areaElement = theme::Fill(*parts.areas, "SearchScreen");
  // Slides in from the right, over the main menu, like the player.
  areaElement.AddComponent<anim::Animator>(animations::Page({360, 0}, false, notifier));
  SubActivity& area = areaElement.AddComponent<SubActivity>();
  SearchController& controller = areaElement.AddComponent<SearchController>();

  engine::Element& pageElement = theme::Fill(areaElement, "SearchPage");
  pageElement.AddComponent<anim::Animator>(animations::Page({0, 0}, true, notifier));
  area.sectionList = {&pageElement.AddComponent<Section>()};
  BuildPage(pageElement, controller);

  controller.index = &BuildSearchIndex(screen);
  controller.nav = parts.nav;
  // The area's number is its index in the activity's list, so the size is read before the push:
  // with two areas already there, this one gets 2. Swapping the two lines would leave the number
  // one too high.
  controller.area = static_cast<int>(parts.nav->sectionList.size());
  parts.nav->sectionList.push_back(&area);

  BuildSearchButton(parts, controller);
  // The drawer closes and returns to the main menu first (an action that opens no area).
  AddDrawerTopItem(*parts.drawerPanel, "Buscar", "Buscar", "search").onClick.Subscribe([&controller] { controller.Open(); });
}

}  // namespace vitrina
