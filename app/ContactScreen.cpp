/*
 * Builds the contact page as an area of the navigation activity, and the three account rows at the
 * foot of the drawer. The page is a column of equal rows laid out by a running offset; their taps
 * go to the ContactManager on the area, and the switch is handed to PushNotifications. The drawer
 * rows are measured up from the panel's bottom, and the rubric list is shortened to clear them.
 * parts.areas, parts.nav and parts.drawerPanel must be set beforehand.
 */
#include "ContactScreen.h"

#include <memory>
#include <string>

#include "Animations.h"
#include "NavigationScreen.h"
#include "Theme.h"
#include "ToggleKnob.h"
#include "account/ContactManager.h"
#include "account/LoginManager.h"
#include "account/PushNotifications.h"
#include "account/TermsManager.h"
#include "account/WebLinks.h"
#include "navigation/AnimatedWindowAnimState.h"
#include "navigation/NavigationActivity.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace vitrina {

namespace {

// Index of the page in the activity's sectionList, and also the action "2" of the drawer's contact
// row; the two must agree.
constexpr int kContactArea = 2;
constexpr float kRowHeight = 56;
constexpr float kDrawerRowHeight = 48;
constexpr const char* kUnavailable = "No disponible";

// A row across the page `top` units down, with a separator along its bottom edge.
engine::Element& Row(engine::Element& page, const std::string& name, float top) {
  engine::Element& row = theme::TopStrip(page, name, top, kRowHeight);
  // Starting 55 units down and 1 high, the line fills the last unit of the 56.
  theme::Paint(theme::TopStrip(row, "Separator", kRowHeight - 1, 1), theme::kSeparator);
  return row;
}

// A row that is a button: its label on the left, a dim hint on the right. A row whose address
// cannot be made (`linked` false) takes no tap and reads as unavailable.
ui::Button& LinkRow(engine::Element& page, const std::string& name, const std::string& label, const std::string& hint,
                    float top, bool linked) {
  engine::Element& row = Row(page, name, top);
  // White underneath, so that the button's state colours show unaltered.
  theme::Paint(row, {1, 1, 1, 1});
  ui::Button& button = row.AddComponent<ui::Button>();
  button.normalColor = theme::kBackground;
  button.pressedColor = theme::kSurfaceRaised;
  // The same as the normal colour, so an unavailable row differs only in its texts.
  button.disabledColor = theme::kBackground;
  button.SetInteractable(linked);
  theme::Label(theme::Fill(row, "Label", {20, 0, 120, 0}), label, 17, linked ? theme::kText : theme::kTextDim);
  theme::Label(theme::Fill(row, "Hint", {200, 0, 20, 0}), linked ? hint : kUnavailable, 14, theme::kTextDim,
               {ui::HorizontalAlignment::Right, ui::VerticalAlignment::Middle, false, true});
  return button;
}

void BuildNotificationsRow(engine::Element& page, float top) {
  engine::Element& row = Row(page, "Notifications", top);
  theme::Label(theme::Fill(row, "Label", {20, 0, 96, 0}), "Notificaciones", 17);
  constexpr float kTrackWidth = 52, kTrackHeight = 28, kKnob = 22;
  engine::Element& track = row.CreateChild("PushToggle");
  track.SetAnchors({1, 0.5f}, {1, 0.5f});
  // Hung from the middle of the row's right edge, the track spans from 72 to 20 units left of it:
  // 52 wide.
  track.SetInsets({-(20 + kTrackWidth), -kTrackHeight / 2, 20, -kTrackHeight / 2});
  theme::Paint(track, {1, 1, 1, 1}).SetCornerRadius(kTrackHeight / 2);
  ui::Toggle& toggle = track.AddComponent<ui::Toggle>();
  toggle.normalColor = theme::kSeparator;
  toggle.onColor = theme::kAccent;
  toggle.pressedColor = theme::kSurfaceRaised;
  engine::Element& knob = theme::Place(track, "Knob", 3, 3, kKnob, kKnob);
  theme::Paint(knob, theme::kText).SetCornerRadius(kKnob / 2);
  ToggleKnob& looks = track.AddComponent<ToggleKnob>();
  looks.toggle = &toggle;
  looks.knob = &knob;
  // 52 - 22 - 6 = 24: the knob's left edge goes from 3 to 27 and its right edge ends at 49,
  // leaving 3 units at either end.
  looks.travel = kTrackWidth - kKnob - 6;
  page.AddComponent<PushNotifications>().toggle = &toggle;
}

}  // namespace

void BuildContactScreen(ScreenParts& parts) {
  // One notifier serves both machines, the area's slide and the page's fade.
  auto notifier = std::make_shared<AnimatedWindowAnimState>();
  engine::Element& area = theme::Fill(*parts.areas, "ContactScreen");
  // Slides in from the right, over the main menu, like the player.
  area.AddComponent<anim::Animator>(animations::Page({360, 0}, false, notifier));
  ContactManager& contact = area.AddComponent<ContactManager>();

  engine::Element& pageElement = theme::Fill(area, "ContactPage");
  pageElement.AddComponent<anim::Animator>(animations::Page({0, 0}, true, notifier));
  Section& page = pageElement.AddComponent<Section>();
  contact.sectionList = {&page};
  theme::Paint(pageElement, theme::kBackground);

  // The action bar's title names the page. The rows begin below the band where the refresh's
  // cover shows across every page.
  float top = theme::kActionBarHeight + theme::kRubricBarHeight + theme::kBannerHeight + 8;
  engine::Element& version = Row(pageElement, "VersionRow", top);
  theme::Label(theme::Fill(version, "Label", {20, 0, 120, 0}), "Versión de la app", 17);
  contact.version = &theme::Label(theme::Fill(version, "Version", {200, 0, 20, 0}), "", 15, theme::kTextDim,
                                  {ui::HorizontalAlignment::Right, ui::VerticalAlignment::Middle, false, true});
  top += kRowHeight;
  // Whether an address exists is asked once, while building. The handlers may keep a plain
  // reference to contact because the rows sit beneath the element that carries it.
  LinkRow(pageElement, "ContactTerms", "Condiciones del servicio", "Abrir", top, WebLinks::TermsURL().has_value())
      .onClick.Subscribe([&contact] { contact._GoTerms(); });
  top += kRowHeight;
  LinkRow(pageElement, "RateApp", "Valora la app", "Tienda", top, WebLinks::StoreDetailsURL().has_value())
      .onClick.Subscribe([&contact] { contact._RateApp(); });
  top += kRowHeight;
  BuildNotificationsRow(pageElement, top);

  // The size before the append is the index the page will get. A mismatch is only logged: the page
  // is still appended, while the drawer row keeps asking for area 2.
  if (parts.nav->sectionList.size() != kContactArea) {
    engine::Log::Error("the contact page is not area " + std::to_string(kContactArea) + " of the navigation activity");
  }
  parts.nav->sectionList.push_back(&contact);
}

void BuildDrawerAccountItems(ScreenParts& parts) {
  engine::Element& panel = *parts.drawerPanel;
  const float bottom = panel.rect().height;
  // Three rows of 48 and a margin of 8 take 152 units. In a panel 640 high the rows start at 488,
  // 536 and 584 and end at 632, with the separator at 480.
  const float first = bottom - 3 * kDrawerRowHeight - 8;
  engine::Element& separator = theme::Place(panel, "AccountSeparator", 0, first - 8, panel.rect().width, 1);
  theme::Paint(separator, theme::kSeparator);
  ui::Button& contact = BuildDrawerItem(panel, "Contacto", "Contacto", std::to_string(kContactArea), first);
  TermsManager& terms = panel.AddComponent<TermsManager>();
  ui::Button& conditions = BuildDrawerItem(panel, "Condiciones", "Condiciones del servicio", "terms", first + kDrawerRowHeight);
  conditions.onClick.Subscribe([&terms] { terms._ShowTerms(); });
  // For a user who has never signed in, the only way to the login screen.
  ui::Button& login = BuildDrawerItem(panel, "Iniciar sesión", "Iniciar sesión", "login", first + 2 * kDrawerRowHeight);
  // Looked up at each tap, since the app builds the login screen after these rows; without an
  // instance the tap does nothing.
  login.onClick.Subscribe([] {
    if (LoginManager* manager = LoginManager::Instance()) manager->Show(true);
  });
  // The account rows end the drawer in either orientation.
  for (engine::Element* e : {&separator, &contact.element(), &conditions.element(), &login.element()}) theme::PinToBottom(*e);
  // The rubric list ends above the account rows.
  if (engine::Element* list = panel.FindChild("DrawerList")) {
    engine::EdgeInsets insets = list->insets();
    // 152 + 16 = 168 units, which ends the list 8 above the separator; the other insets stay as
    // they were.
    insets.bottom = bottom - first + 16;
    list->SetInsets(insets);
  }
}

}  // namespace vitrina
