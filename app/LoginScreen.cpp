#include "LoginScreen.h"

#include <algorithm>
#include <string>

#include "TextMeasure.h"
#include "Theme.h"
#include "account/LoginManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SectionController.h"
#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Spinner.h"
#include "platform/ui/TextInput.h"
#include "util/LinkPressed.h"

namespace vitrina {

namespace {

constexpr float kWidth = 360;
constexpr float kMargin = 24;
constexpr float kColumn = kWidth - 2 * kMargin;
constexpr float kBarHeight = theme::kActionBarHeight;
constexpr float kFieldHeight = 44;
constexpr float kButtonHeight = 48;
// Both tops build on the bar height, so a taller bar pushes the intro and the form down with it.
constexpr float kIntroTop = kBarHeight + 32;
constexpr float kFormTop = kIntroTop + 64;  // a panel's form, below its bar and its intro
constexpr float kInfoFontSize = 16;
constexpr const char* kInfoMarkup = "Consulta la <link=\"info\">información</link> del servicio";

// A child of `parent` in the login screen's column, kWidth wide and centred across the screen
// (the whole width of a portrait screen), `left` and `top` units from the column's top-left
// corner, or from the share `down` of the height.
engine::Element& Column(engine::Element& parent, const std::string& name, float left, float top, float w, float h,
                        float down = 0) {
  return theme::Place(parent, name, left - kWidth / 2, top, w, h, 0.5f, down);
}

// A caption and, under it, a one-line input field named `name`, `top` units down the panel.
ui::TextInput& Field(engine::Element& panel, const std::string& name, const std::string& caption, const std::string& placeholder,
                     float top) {
  theme::Label(Column(panel, name + "Caption", kMargin, top, kColumn, 20), caption, 14, theme::kTextDim);
  engine::Element& e = Column(panel, name, kMargin, top + 22, kColumn, kFieldHeight);
  theme::Paint(e, theme::kSurfaceRaised).SetCornerRadius(theme::kCornerRadius);
  ui::TextInput& field = e.AddComponent<ui::TextInput>();
  field.textColor = theme::kText;
  field.placeholderColor = theme::kTextDim;
  field.SetPlaceholder(placeholder);
  return field;
}

// A panel over the whole screen: opaque, with a bar along the top holding its title beside the
// back button and, under it, a short `intro`; hidden to the right until its machine's "show"
// brings it in. Its form goes kFormTop units down.
engine::Element& Panel(engine::Element& content, const std::string& name, const std::string& title, const std::string& intro,
                       LoginManager& manager) {
  engine::Element& panel = theme::Fill(content, name);
  theme::Paint(panel, theme::kBackground);
  manager.sections.push_back(&panel.AddComponent<anim::Animator>(anim::SectionController::Slide({kWidth, 0}, nullptr)));
  engine::Element& bar = theme::TopStrip(panel, "TopBar", 0, kBarHeight);
  theme::Paint(bar, theme::kBar);
  theme::Label(theme::Fill(bar, "Title", {64, 0, 16, 0}), title, 20);
  if (!intro.empty()) {
    theme::Label(Column(panel, "Intro", kMargin, kIntroTop, kColumn, 44), intro, 15, theme::kTextDim,
                 {ui::HorizontalAlignment::Left, ui::VerticalAlignment::Top, true, true});
  }
  return panel;
}

void BuildLanding(engine::Element& content, LoginManager& manager) {
  engine::Element& landing = theme::Fill(content, "Landing");
  // The name a little above the middle of the screen, the button below it, at shares of its height.
  constexpr float kNameAt = 0.27f;
  constexpr float kButtonAt = 0.64f;
  theme::Label(Column(landing, "ServiceName", kMargin, 0, kColumn, 64, kNameAt), "Vitrina", 48, theme::kText, theme::kCentred);
  theme::Label(Column(landing, "Tagline", kMargin, 66, kColumn, 24, kNameAt), "Vídeos a la carta y TV en directo", 16,
               theme::kTextDim, theme::kCentred);
  engine::Element& accent = Column(landing, "Accent", kWidth / 2 - 24, 100, 48, 3, kNameAt);
  theme::Paint(accent, theme::kAccent);

  theme::FilledButton(Column(landing, "AlreadyRegistered", kMargin + 16, 0, kColumn - 32, kButtonHeight, kButtonAt),
               "Ya estoy registrado", theme::kAccent, theme::kText)
      .onClick.Subscribe([&manager] { manager._ALREADYREGISTERED(); });

  // One line, as wide as its text and centred, so the link sits in the middle of the element.
  const float linkTop = kButtonHeight + 24;
  engine::Element& link = Column(landing, "MoreInfo", kMargin, linkTop, kColumn, 22, kButtonAt);
  ui::RichText& text = link.AddComponent<ui::RichText>();
  text.SetText(kInfoMarkup);
  text.SetFontSize(15);
  text.SetColor(theme::kTextDim);
  text.SetLinkColor(theme::kText);
  const engine::Vec2 measured = MeasureText(landing.screen().runtime(), text.visibleText(), text.fontSize(), kWidth, false);
  if (measured.x > 0) {
    const float width = std::min(kColumn, measured.x + 2);
    link.SetInsets({-width / 2, -linkTop - measured.y, -width / 2, linkTop});
  }
  link.AddComponent<LinkPressed>().onLinkPressed.Subscribe([&manager](const std::string& id) { manager._MOREINFO(id); });
}

void BuildLoginForm(engine::Element& content, LoginManager& manager) {
  engine::Element& panel =
      Panel(content, "LoginForm", "Iniciar sesión", "Entra con el número de teléfono y la contraseña de tu cuenta.", manager);
  manager.loginIF = &Field(panel, "LoginPhone", "Número de teléfono", "Ej. 600 111 222", kFormTop);
  manager.passwordIF = &Field(panel, "LoginPassword", "Contraseña", "Tu contraseña", kFormTop + 76);
  manager.passwordIF->SetPassword(true);
  engine::Element& login = Column(panel, "LoginButton", kMargin, kFormTop + 172, kColumn, kButtonHeight);
  manager.loginBut = &theme::FilledButton(login, "Entrar", theme::kAccent, theme::kText);
  manager.loginBut->onClick.Subscribe([&manager] { manager._LOGIN(); });
  engine::Element& forgot = Column(panel, "ForgotPassword", kMargin, kFormTop + 236, kColumn, 40);
  theme::FilledButton(forgot, "¿Has olvidado tu contraseña?", theme::kBackground, theme::kTextDim).onClick.Subscribe([&manager] {
    manager._FORGOTPWPREVIEW();
  });
}

void BuildInfoPanel(engine::Element& content, LoginManager& manager) {
  engine::Element& panel = Panel(content, "InfoPanel", "Información", "", manager);
  engine::Element& viewport = theme::Fill(panel, "InfoScroll", {kMargin, 16, kMargin, kBarHeight + 16});
  viewport.AddComponent<ui::RectMask>();
  const engine::Rect view = viewport.rect();
  // The text the start sequence sets, measured now so the content is as tall as it is.
  // Measured at the column's width, the narrowest it is drawn at (the screen held upright).
  const float textHeight = MeasureText(panel.screen().runtime(), LoginManager::kInfoText, kInfoFontSize, kColumn, true).y;
  engine::Element& scrolled = viewport.CreateChild("InfoContent");
  scrolled.SetAnchors({0, 1}, {1, 1});
  scrolled.SetInsets({0, -std::max(view.height, textHeight + 16), 0, 0});
  ui::ScrollView& scroll = viewport.AddComponent<ui::ScrollView>();
  scroll.SetHorizontal(false);
  scroll.SetInertia(true);
  scroll.SetElastic(true);
  scroll.SetContent(&scrolled);
  manager.moreInfo = &theme::Label(theme::Fill(scrolled, "InfoText"), "", kInfoFontSize, theme::kText,
                                   {ui::HorizontalAlignment::Left, ui::VerticalAlignment::Top, true, false});
  manager.moreInfoScroll = &viewport;
}

void BuildRemindForm(engine::Element& content, LoginManager& manager) {
  engine::Element& panel = Panel(content, "RemindForm", "Recordar contraseña",
                                 "Escribe tu número de teléfono y te enviaremos la contraseña por SMS.", manager);
  manager.rememberIF = &Field(panel, "RemindPhone", "Número de teléfono", "Ej. 600 111 222", kFormTop);
  engine::Element& remind = Column(panel, "RemindButton", kMargin, kFormTop + 96, kColumn, kButtonHeight);
  manager.rememberPwBut = &theme::FilledButton(remind, "Enviar SMS", theme::kAccent, theme::kText);
  manager.rememberPwBut->onClick.Subscribe([&manager] { manager._FORGOTPW(); });
}

void BuildSplash(engine::Element& content, LoginManager& manager) {
  engine::Element& splash = theme::Fill(content, "Splash");
  theme::Paint(splash, theme::kBackground);
  constexpr float kNameAt = 0.36f;
  theme::Label(Column(splash, "ServiceName", kMargin, 0, kColumn, 64, kNameAt), "Vitrina", 48, theme::kText, theme::kCentred);
  ui::Spinner& spinner = Column(splash, "Spinner", kWidth / 2 - 16, 96, 32, 32, kNameAt).AddComponent<ui::Spinner>();
  spinner.color = theme::kAccent;
  theme::Label(Column(splash, "SplashText", kMargin, 140, kColumn, 24, kNameAt), "Iniciando sesión…", 15, theme::kTextDim,
               theme::kCentred);
  manager.splashScreen = &splash;
}

}  // namespace

void BuildLoginScreen(engine::Screen& screen, const ScreenParts& parts) {
  engine::Element& root = screen.CreateRoot("Login");
  // The manager sits outside the content root, so hiding that root does not deactivate the manager
  // with it.
  LoginManager& manager = root.AddComponent<LoginManager>();

  engine::Element& content = screen.CreateRoot("LoginContent");
  content.AddComponent<ui::Camera>().SetLayoutUnits(true);
  // Must come before the builders below, which read the content's rect to place their parts.
  content.Stretch();
  // Opaque over the whole screen, so no tap reaches the app beneath while it shows.
  theme::Paint(content, theme::kBackground);
  manager.content = &content;

  // Later children are drawn over earlier ones, so the landing view comes first and the panels can
  // slide in over it.
  BuildLanding(content, manager);
  BuildLoginForm(content, manager);
  BuildInfoPanel(content, manager);
  BuildRemindForm(content, manager);

  // Above the panels: a cross at the landing view (it hides the screen), an arrow over a panel.
  engine::Element& back = theme::Place(content, "LoginBack", 0, 0, kBarHeight, kBarHeight);
  theme::Paint(back, {1, 1, 1, 1});
  ui::Button& backButton = back.AddComponent<ui::Button>();
  // Clear at rest, so the landing view or a panel's bar shows through around the icon.
  backButton.normalColor = {1, 1, 1, 0};
  backButton.pressedColor = theme::kSurfaceRaised;
  backButton.onClick.Subscribe([&manager] { manager._BACKPRESSED(); });
  manager.imageBack = &theme::Fill(back, "Icon", {16, 16, 16, 16}).AddComponent<ui::Picture>();
  // Starts with the cross because the landing view is the first to show.
  manager.imageBack->SetTexture(parts.icons.close);
  // The manager picks by position: 0 is the cross for the landing view, 1 the arrow for a panel.
  manager.spritesBack = {parts.icons.close, parts.icons.back};

  // Built last, so it also covers the back button and no tap can reach it during the splash.
  BuildSplash(content, manager);
}

}  // namespace vitrina
