#include "NavigationScreen.h"

#include <memory>

#include "Animations.h"
#include "CellTemplates.h"
#include "Theme.h"
#include "WholeRows.h"
#include "navigation/AnimatedWindowAnimState.h"
#include "navigation/CustomScrollRect.h"
#include "navigation/DrawerInputGate.h"
#include "navigation/DrawerItem.h"
#include "navigation/FitToCanvas.h"
#include "navigation/NavigationActivity.h"
#include "navigation/NavigationDrawer.h"
#include "navigation/NavigationDrawerCloser.h"
#include "navigation/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollFade.h"
#include "platform/ui/ScrollIndicator.h"

namespace vitrina {

namespace {

constexpr float kPanelWidth = 360 * NavigationDrawer::kWidthFraction;  // 247.5 units: 742.5 px on a 1080-wide screen
constexpr float kListFade = 12;  // the height of the rubric list's edge fades

// `e` drawn as an edge fade in the drawer's colour, letting taps through to the rows under it.
engine::Element& EdgeFade(engine::Element& e, std::shared_ptr<const ui::Texture> texture) {
  ui::Picture& picture = e.AddComponent<ui::Picture>();
  picture.SetTexture(std::move(texture));
  picture.SetColor({theme::kSurface.r, theme::kSurface.g, theme::kSurface.b, 0.8f});
  e.AddComponent<ui::CanvasGroup>().SetBlocksRaycasts(false);
  return e;
}

}  // namespace

ui::Button& BuildDrawerItem(engine::Element& panel, const std::string& name, const std::string& label,
                            const std::string& action, float top) {
  engine::Element& row = theme::Place(panel, name, 0, top, kPanelWidth, 48);
  theme::Paint(row, {1, 1, 1, 1});
  ui::Button& button = row.AddComponent<ui::Button>();
  button.normalColor = theme::kSurface;
  button.pressedColor = theme::kSurfaceRaised;
  DrawerItem& item = row.AddComponent<DrawerItem>();
  button.onClick.Subscribe([&item, action] { item._ButtonPressed(action); });
  theme::Label(theme::Fill(row, "Label", {20, 0, 12, 0}), label, 17);
  return button;
}

ui::Button& AddDrawerTopItem(engine::Element& panel, const std::string& name, const std::string& label,
                             const std::string& action) {
  engine::Element* title = panel.FindChild("CategoriesTitle");
  engine::Element* list = panel.FindChild("DrawerList");
  // The categories' title starts 8 units below the last top row.
  const float top = title != nullptr ? panel.rect().height - title->rect().y - title->rect().height - 8 : 0;
  ui::Button& button = BuildDrawerItem(panel, name, label, action, top);
  const float row = button.element().rect().height;
  if (title != nullptr) {
    engine::Rect moved = title->rect();
    moved.y -= row;
    title->SetRect(moved);
  }
  if (list != nullptr) {
    engine::EdgeInsets insets = list->insets();
    insets.top += row;
    list->SetInsets(insets);
  }
  return button;
}

void BuildNavigation(ScreenParts& parts) {
  auto notifier = std::make_shared<AnimatedWindowAnimState>();
  engine::Element& navElement = theme::Fill(*parts.areas, "Navigation");
  navElement.AddComponent<anim::Animator>(animations::Page({0, 0}, true, notifier));
  NavigationActivity& nav = navElement.AddComponent<NavigationActivity>();
  parts.nav = &nav;
  parts.shell->sectionList = {&nav};
  // The activity's first child is its main view, which holds the areas.
  parts.areas = &theme::Fill(navElement, "Areas");

  // The drawer, above the areas and the action bar (built after this, see BuildActionBar). Its
  // canvas has no size of its own, so that it is no target of taps; its children are kept
  // screen-high in either orientation.
  engine::Element& canvas = navElement.CreateChild("DrawerCanvas");
  const engine::Rect screen = navElement.rect();
  nav.drawerAnim = &canvas.AddComponent<anim::Animator>(animations::Drawer(kPanelWidth, "DrawerArea/Drawer", "Closer"));

  engine::Element& scrim = canvas.CreateChild("Closer");
  scrim.SetRect({0, 0, screen.width, screen.height});
  scrim.AddComponent<FitToCanvas>();
  theme::Paint(scrim, theme::kScrim);
  NavigationDrawerCloser& closer = scrim.AddComponent<NavigationDrawerCloser>();
  scrim.AddComponent<ui::Button>().onClick.Subscribe([&closer] { closer.CloseDrawer(); });
  scrim.SetActive(false);

  engine::Element& area = canvas.CreateChild("DrawerArea");
  area.SetRect({0, 0, kPanelWidth, screen.height});
  area.AddComponent<FitToCanvas>().fillWidth = false;
  area.AddComponent<ui::CanvasGroup>().SetBlocksRaycasts(false);
  area.AddComponent<DrawerInputGate>().navigationActivity = &nav;
  NavigationDrawer& drawer = area.AddComponent<NavigationDrawer>();
  nav.drawer = &drawer;

  engine::Element& panel = theme::Fill(area, "Drawer");
  theme::Paint(panel, theme::kSurface);
  panel.SetOffset({-kPanelWidth, 0});
  parts.drawerPanel = &panel;
  engine::Element& header = theme::TopStrip(panel, "Header", 0, 96);
  theme::Paint(header, theme::kBar);
  theme::Label(theme::Place(header, "Name", 20, 20, kPanelWidth - 32, 34), "Vitrina", 24, theme::kText);
  theme::Label(theme::Place(header, "Tagline", 20, 58, kPanelWidth - 32, 22), "Vídeos a la carta", 13, theme::kTextDim);
  BuildDrawerItem(panel, "Inicio", "Inicio", "0", 104);
  theme::Label(theme::Place(panel, "CategoriesTitle", 20, 160, kPanelWidth - 32, 24), "CATEGORÍAS", 12, theme::kTextDim);

  // The list's room, and in it, from its top, the masked rows: as many whole rows as fit.
  engine::Element& room = panel.CreateChild("DrawerList");
  room.Stretch({0, 0, 0, 188});
  engine::Element& list = room.CreateChild("DrawerRows");
  list.AddComponent<WholeRows>().rowHeight = templates::kDrawerRubricHeight;
  list.AddComponent<ui::RectMask>();
  engine::Element& content = list.CreateChild("DrawerListContent");
  content.SetAnchors({0, 1}, {1, 1});
  content.SetInsets({0, 0, 0, 0});
  CustomScrollRect& scroll = list.AddComponent<CustomScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetContent(&content);
  // Let go between rows, the list settles with whole rows in view.
  scroll.SetSnapStep(templates::kDrawerRubricHeight);
  drawer.scrollRect = &scroll;
  parts.drawerList = &content;

  // Edge fades over the list, where rows go on beyond it: low enough to pass over a row's margin
  // but not its text.
  ui::ScrollFade& fade = list.AddComponent<ui::ScrollFade>();
  fade.view = &scroll;
  fade.fullAt = kListFade;
  fade.top = &EdgeFade(theme::TopStrip(list, "FadeTop", 0, kListFade), parts.icons.fadeDown);
  engine::Element& bottom = list.CreateChild("FadeBottom");
  bottom.SetAnchors({0, 0}, {1, 0});
  bottom.SetInsets({0, 0, 0, -kListFade});
  fade.bottom = &EdgeFade(bottom, parts.icons.fadeUp);
  // A slim bar along the right edge says how much more the list holds, and where it stands.
  engine::Element& thumb = list.CreateChild("ScrollThumb");
  thumb.SetAnchors({1, 1}, {1, 1});
  thumb.SetInsets({-7, 0, 3, 0});
  theme::Paint(thumb, theme::kTextDim).SetCornerRadius(2);
  thumb.AddComponent<ui::CanvasGroup>().SetBlocksRaycasts(false);
  ui::ScrollIndicator& indicator = list.AddComponent<ui::ScrollIndicator>();
  indicator.view = &scroll;
  indicator.thumb = &thumb;
}

}  // namespace vitrina
