/*
 * Assembles the top bar under the navigation activity's element and hands it to both `parts` and
 * the activity. `parts.nav` and the menu and back icons have to be filled in before the call, and
 * the drawer canvas has to exist already for the reordering at the end to find it. At run time a
 * press goes from the button to the drawer-button component, which holds the picture and the two
 * textures it can show.
 */
#include "ActionBarScreen.h"

#include "Animations.h"
#include "Theme.h"
#include "navigation/ActionBar.h"
#include "navigation/NavigationActivity.h"
#include "navigation/NavigationDrawerActionBarButton.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/ui/Button.h"
#include "platform/ui/Picture.h"

namespace vitrina {

void BuildActionBar(ScreenParts& parts) {
  // Drawn above the areas and beneath the drawer: the drawer canvas is moved last.
  engine::Element& navElement = parts.nav->element();
  engine::Element& barElement = theme::TopStrip(navElement, "ActionBar", 0, theme::kActionBarHeight);
  theme::Paint(barElement, theme::kBar);
  ActionBar& bar = barElement.AddComponent<ActionBar>();
  parts.bar = &bar;
  parts.nav->bar = &bar;

  engine::Element& buttonElement = theme::Place(barElement, "DrawerButton", 0, 0, 56, 56);
  theme::Paint(buttonElement, {1, 1, 1, 1});
  ui::Button& button = buttonElement.AddComponent<ui::Button>();
  button.normalColor = theme::kBar;
  button.pressedColor = theme::kSurfaceRaised;
  buttonElement.AddComponent<anim::Animator>(animations::DrawerButton());
  NavigationDrawerActionBarButton& drawerButton = buttonElement.AddComponent<NavigationDrawerActionBarButton>();
  // The capture refers to the component itself, not to this local name, so it stays usable after
  // the function returns.
  button.onClick.Subscribe([&drawerButton] { drawerButton._OnButtonPressed(); });
  engine::Element& icon = theme::Fill(buttonElement, "Icon", {16, 16, 16, 16});
  drawerButton.image = &icon.AddComponent<ui::Picture>();
  drawerButton.image->SetTexture(parts.icons.menu);
  drawerButton.sprites = {parts.icons.menu, parts.icons.back};
  bar.drawerButton = &drawerButton;

  // The 64-unit inset clears the 56-unit button by 8; repeating it on the right keeps the label's
  // box centred in the bar.
  theme::Label(theme::Fill(barElement, "Title", {64, 0, 64, 0}), "Vitrina", 21, theme::kText);
  if (engine::Element* canvas = navElement.FindChild("DrawerCanvas")) canvas->SetAsLastSibling();
}

}  // namespace vitrina
