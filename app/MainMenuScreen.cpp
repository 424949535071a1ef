/*
 * Builds the main menu page: the rubric bar on top and, below it, the video list, the carousel,
 * the live panel's empty element and the notice. BuildMainMenu creates the managers first and
 * stores them in the shared ScreenParts, because the helpers it then calls look them up there and
 * connect their widgets to them. Taps go straight to the managers' methods. Later builders find
 * the menu, scroller, selector and notice through the same ScreenParts.
 */
#include "MainMenuScreen.h"

#include <memory>

#include "Animations.h"
#include "CellTemplates.h"
#include "CoverScreen.h"
#include "DrawerMark.h"
#include "Theme.h"
#include "browse/MainMenuManager.h"
#include "browse/RubricButton.h"
#include "browse/RubricSelector.h"
#include "browse/ScrollerController.h"
#include "browse/VideoAreaNotice.h"
#include "browse/VideoListView.h"
#include "live/PhotoViewManager.h"
#include "navigation/AnimatedWindowAnimState.h"
#include "navigation/NavigationActivity.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollFade.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ToggleGroup.h"

namespace vitrina {

namespace {

// Everything in the video area starts this far down, below the action bar and the rubric bar.
constexpr float kTop = theme::kActionBarHeight + theme::kRubricBarHeight;
constexpr float kBarFade = 16;  // the width of the bar's edge fades

// The list's cells, kept for as long as the program runs (list views recycle by template).
const ui::CellTemplate& CellTemplate() {
  // Built on the first call and shared by later ones, so the address stored in the scroller stays
  // valid and stays the same.
  static const ui::CellTemplate cell("Cell", templates::VideoCellOf);
  return cell;
}

// A fade of the bar's colour along one end of the bar's view (`anchor` x 0: the left, 1: the
// right), letting taps through to the buttons under it.
engine::Element& BarFade(engine::Element& view, const std::string& name, engine::Vec2 anchor, std::shared_ptr<const ui::Texture> texture) {
  engine::Element& e = view.CreateChild(name);
  e.SetAnchors(anchor, {anchor.x, 1});
  // Both anchors share one x, so the element has no width of its own. The negative inset on the
  // inner side widens it by kBarFade into the view: to the right at the left end, to the left at
  // the right end.
  e.SetInsets(anchor.x == 0 ? engine::EdgeInsets{0, 0, -kBarFade, 0} : engine::EdgeInsets{-kBarFade, 0, 0, 0});
  ui::Picture& picture = e.AddComponent<ui::Picture>();
  picture.SetTexture(std::move(texture));
  picture.SetColor(theme::kBar);
  e.AddComponent<ui::CanvasGroup>().SetBlocksRaycasts(false);
  return e;
}

void BuildBar(engine::Element& page, ScreenParts& parts) {
  engine::Element& row = theme::TopStrip(page, "RubricRow", theme::kActionBarHeight, theme::kRubricBarHeight);
  theme::Paint(row, theme::kBar);
  engine::Element& view = row.CreateChild("RubricBar");
  // Leaves 48 units free on the right for the view switch, which is anchored there with the same
  // width; change both together.
  view.Stretch({0, 0, 48, 0});
  view.AddComponent<ui::RectMask>();
  engine::Element& content = view.CreateChild("RubricBarContent");
  content.SetRect({0, 0, 0, theme::kRubricBarHeight});
  content.AddComponent<ui::ToggleGroup>();
  ui::ScrollView& scroll = view.AddComponent<ui::ScrollView>();
  scroll.SetVertical(false);
  scroll.SetContent(&content);
  // Fades over the bar's ends where buttons go on past them.
  ui::ScrollFade& fade = view.AddComponent<ui::ScrollFade>();
  fade.view = &scroll;
  fade.fullAt = kBarFade;
  // The textures are named for the way they fade, not for their side: fadeRight is opaque at the
  // left and clears to the right, which is what the left end needs.
  fade.left = &BarFade(view, "BarFadeLeft", {0, 0}, parts.icons.fadeRight);
  fade.right = &BarFade(view, "BarFadeRight", {1, 0}, parts.icons.fadeLeft);

  // Sits on the menu's element, not on the bar, as it fills two places: the bar's content and the
  // drawer's list.
  RubricSelector& selector = parts.menu->element().AddComponent<RubricSelector>();
  selector.container = &content;
  selector.scroll = &scroll;
  selector.containerDrawer = parts.drawerList;
  parts.drawerList->AddComponent<ui::ToggleGroup>();
  // Bar and drawer share one button builder; the flag is false for the bar and true for the
  // drawer.
  selector.buttonTemplate = [](engine::Element& p) -> RubricButton& { return templates::RubricButtonOf(p, false); };
  selector.barButtonWidth = templates::RubricButtonWidth;
  selector.drawerButtonTemplate = [](engine::Element& p) -> RubricButton& { return templates::RubricButtonOf(p, true); };
  parts.selector = &selector;
  parts.menu->rSelector = &selector;
  DrawerMark& mark = parts.menu->element().AddComponent<DrawerMark>();
  mark.selector = &selector;
  mark.scroller = parts.scroller;

  engine::Element& viewSwitch = row.CreateChild("ViewSwitch");
  viewSwitch.SetAnchors({1, 0}, {1, 1});
  viewSwitch.SetInsets({-48, 0, 0, 0});
  theme::Paint(viewSwitch, {1, 1, 1, 1});
  ui::Button& button = viewSwitch.AddComponent<ui::Button>();
  button.normalColor = theme::kBar;
  button.pressedColor = theme::kSurfaceRaised;
  // Copied to a local so that the tap handler holds the scroller's pointer itself and doesn't
  // depend on parts, which is only a reference here.
  ScrollerController* scroller = parts.scroller;
  button.onClick.Subscribe([scroller] { scroller->_CHANGEVIEW(); });
  engine::Element& icon = theme::Fill(viewSwitch, "Icon", {12, 10, 12, 10});
  scroller->viewSwitch = &viewSwitch;
  scroller->listImage = &icon.AddComponent<ui::Picture>();
  scroller->listImageIcon = {parts.icons.cards, parts.icons.list};
}

// Under the views, where they show nothing: why, and after a failed first refresh the retry.
void BuildNotice(engine::Element& page, ScreenParts& parts) {
  // The notice component sits on this holder and the visible panel is its child, so the panel can
  // be deactivated without deactivating the component's own element.
  engine::Element& holder = theme::Fill(page, "VideoAreaNotice", {0, 0, 0, kTop});
  VideoAreaNotice& notice = holder.AddComponent<VideoAreaNotice>();
  engine::Element& panel = theme::Fill(holder, "Notice");
  engine::Element& text = panel.CreateChild("NoticeText");
  text.SetAnchors({0, 0.5f}, {1, 0.5f});
  // Insets count from the middle line of the area: the text spans from 8 to 48 above it, and the
  // retry button below from 8 to 56 under it, so the two stay 16 apart at any screen height.
  text.SetInsets({24, 8, 24, -48});
  notice.label = &theme::Label(text, VideoAreaNotice::kEmptyRubricText, 17, theme::kTextDim, theme::kCentred);
  engine::Element& retry = panel.CreateChild("RetryRefresh");
  retry.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  retry.SetInsets({-80, -56, -80, 8});
  theme::FilledButton(retry, "Reintentar", theme::kAccent, theme::kText).onClick.Subscribe([&notice] { notice._RETRY(); });
  notice.panel = &panel;
  notice.retryButton = &retry;
  // Hands over the function itself, not its result, so the notice can ask when it needs the
  // answer.
  notice.catalogueStored = CatalogueStored;
  parts.scroller->notice = &notice;
  parts.notice = &notice;
}

void BuildVideoArea(engine::Element& page, ScreenParts& parts) {
  // Comes first so that the list, the carousel and the live panel, created after it on the same
  // page, lie over the notice.
  BuildNotice(page, parts);
  ScrollerController& scroller = *parts.scroller;
  engine::Element& list = theme::Fill(page, "VideoList", {0, 0, 0, kTop});
  list.AddComponent<ui::RectMask>();
  ui::RecyclingListView& listView = list.AddComponent<VideoListView>();
  scroller.scroller = &listView;
  scroller.cellTemplate = &CellTemplate();

  engine::Element& carouselElement = theme::Fill(page, "Carousel", {0, 0, 0, kTop});
  scroller.photoScroller = &templates::Carousel(carouselElement);
  // The list is the view shown at the start, in step with lista being set to true in
  // BuildMainMenu.
  carouselElement.SetActive(false);

  // The live channels' panel, filled by BuildLivePanel.
  engine::Element& live = theme::Fill(page, "LivePanel", {0, 0, 0, kTop});
  theme::Paint(live, theme::kBackground);
  live.SetActive(false);
  scroller.videoStreaming = &live;
}

}  // namespace

// Expects areas, nav and drawerList to be set in parts already, and the icons to be made, since
// they are used while building.
void BuildMainMenu(ScreenParts& parts) {
  // One notifier is shared by the animators of the area and of the page inside it, so both report
  // to the same object.
  auto notifier = std::make_shared<AnimatedWindowAnimState>();
  engine::Element& area = theme::Fill(*parts.areas, "MainMenu");
  area.AddComponent<anim::Animator>(animations::Page({-120, 0}, true, notifier));
  MainMenuManager& menu = area.AddComponent<MainMenuManager>();
  menu.nav = parts.nav;
  // This and parts.scroller have to be set before the helpers run: BuildVideoArea and BuildBar go
  // through them.
  parts.menu = &menu;
  ScrollerController& scroller = area.AddComponent<ScrollerController>();
  scroller.lista = true;
  parts.scroller = &scroller;

  engine::Element& pageElement = theme::Fill(area, "MainMenuPage");
  parts.mainPage = &pageElement;
  pageElement.AddComponent<anim::Animator>(animations::Page({0, 0}, true, notifier));
  Section& page = pageElement.AddComponent<Section>();
  menu.sectionList = {&page};

  BuildVideoArea(pageElement, parts);
  // After the video area, so the bar is the later sibling on the page. It also creates the
  // selector, so the scroller can be given it only after this call.
  BuildBar(pageElement, parts);
  scroller.rubricsS = parts.selector;
  // Registers the menu with the navigation as the last step, when its page, views and bar are in
  // place.
  parts.nav->sectionList.push_back(&menu);
}

}  // namespace vitrina
