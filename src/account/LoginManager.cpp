/*
 * Runs the login screen: chooses at the start between a silent sign-in and the visible screen,
 * sends login and reminder requests, and moves between the panels. A request first stores its
 * follow-up in OnLoginAction or OnRememberAction and then calls the QuorLogin; the answer comes
 * back through static events, which OnLogin and OnRemember pass to the stored follow-up.
 * Initialize has to run before a request, as it subscribes to the events and creates login.
 * currentSection holds the open panel, -1 for the landing view, and steers the back button.
 */
#include "account/LoginManager.h"

#include "account/FeedbackManager.h"
#include "account/PlayerData.h"
#include "account/QuorLogin.h"
#include "account/QuorLoginZod.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "util/SoundManager.h"

namespace vitrina {

namespace {

const char* const SERVICEID = "110";
const char* const kCountry = "ES";

std::string Text(const ui::TextInput* field) { return field != nullptr ? field->text() : std::string(); }

void SetText(ui::TextInput* field, const std::string& text) {
  if (field != nullptr) field->SetText(text);
}

void SetInteractable(ui::Selectable* widget, bool b) {
  if (widget != nullptr) widget->SetInteractable(b);
}

// A phone field keeps only digits and "+"; whatever else is typed or pasted is dropped at once.
// The handler holds only the field, so it may outlive the screen.
void KeepPhoneCharacters(ui::TextInput* field, const void* owner) {
  if (field == nullptr) return;
  field->onValueChanged.Subscribe(
      [field](const std::string& text) {
        std::string kept;
        for (const char c : text) {
          if ((c >= '0' && c <= '9') || c == '+') kept += c;
        }
        // A pasted "600 11-22" becomes "6001122". If SetText raises the event again, kept equals
        // text and the handler stops there.
        if (kept != text) field->SetText(kept);
      },
      owner);
}

}  // namespace

engine::SingleInstance<LoginManager> LoginManager::registered_;

// Constructor and destructor are defined here because the header just forward-declares QuorLogin,
// and unique_ptr needs the whole type to delete it.
LoginManager::LoginManager() = default;

LoginManager::~LoginManager() = default;

LoginManager* LoginManager::Instance() { return registered_.GetOrFindAny(); }

void LoginManager::Awake() {
  Component::Awake();
  if (passwordIF != nullptr) passwordIF->SetPassword(true);
  KeepPhoneCharacters(loginIF, this);
  KeepPhoneCharacters(rememberIF, this);
  registered_.Set(*this);
  // A screen found through Instance before its creation step is still initialised, once.
  if (!initialized_) Initialize();
}

void LoginManager::Start() {
  // The step counter lives in the mutable lambda, so a call does one step and the next frame goes
  // on from there: text, then orientation, then full screen off.
  StartTask([this, step = 0]() mutable {
    switch (step++) {
      case 0:
        if (moreInfo != nullptr) moreInfo->SetText(kInfoText);
        return engine::Wait::NextFrame();
      case 1:
        if (engine::Runtime* runtime = engine::Runtime::Current()) {
          runtime->screenSettings().orientation = engine::ScreenOrientation::Portrait;
        }
        return engine::Wait::NextFrame();
      default:
        if (engine::Runtime* runtime = engine::Runtime::Current()) runtime->screenSettings().fullScreen = false;
        return engine::Wait::Done();
    }
  });
}

void LoginManager::OnDestroy() {
  if (loginHooked) {
    // The events are static and their handlers hold this, so they must go before the screen does;
    // the owner pointer finds them.
    QuorLogin::OnLogin.Unsubscribe(static_cast<const void*>(this));
    QuorLogin::OnRememberPw.Unsubscribe(static_cast<const void*>(this));
    loginHooked = false;
  }
}

void LoginManager::Initialize() {
  initialized_ = true;
  evSystem = ui::EventSystem::Current();
  // Initialize is public and may run again; the flag keeps a second run from subscribing twice,
  // which would handle an answer twice.
  if (!loginHooked) {
    QuorLogin::OnLogin.Subscribe([this](LoginResponse r) { OnLogin(r); }, this);
    QuorLogin::OnRememberPw.Subscribe([this](RememberResponse r) { OnRemember(r); }, this);
    loginHooked = true;
  }
  InitializeLogin();
  if (CanLoginSilently()) {
    if (splashScreen != nullptr) splashScreen->SetActive(true);
    Show(true);
    LoginSilently();
  } else {
    if (splashScreen != nullptr) splashScreen->SetActive(false);
    Show(PlayerData::LoggedInOnce());
  }
}

void LoginManager::InitializeLogin() {
  login = std::make_unique<QuorLoginZod>();
}

void LoginManager::Show(bool b) {
  if (content != nullptr) content->SetActive(b);
}

bool LoginManager::CanLoginSilently() {
  return PlayerData::LoggedInBefore() && !PlayerData::LoginUser().empty() && !PlayerData::LoginCountry().empty();
}

void LoginManager::OnLogin(LoginResponse r) {
  if (OnLoginAction) OnLoginAction(r);
}

void LoginManager::OnRemember(RememberResponse r) {
  if (OnRememberAction) OnRememberAction(r);
}

void LoginManager::LoginSilently() {
  FieldsInteractable(false);
  // The follow-up is set before the request, so an answer that comes during the call already finds
  // it.
  OnLoginAction = [this](LoginResponse r) { OnLoginSilently(r); };
  login->Login(SERVICEID, QuorLogin::PrependPrefix(PlayerData::LoginUser(), PREFIXPLUS, PREFIXZEROS),
               PlayerData::LoginPassword());
}

void LoginManager::OnLoginSilently(LoginResponse r) {
  Show(true);
  if (splashScreen != nullptr) splashScreen->SetActive(false);
  if (r == LoginResponse::LoggedIn) {
    Show(false);
    Banner("Bienvenido", true);
  } else {
    // Any failure, a lost connection included, clears the flag that CanLoginSilently needs, so
    // later starts make no silent attempt until a login succeeds again. The remembered account
    // stays in PlayerData and fills the form.
    PlayerData::SetLoggedInBefore(false);
    SetText(loginIF, PlayerData::LoginUser());
    SetText(passwordIF, PlayerData::LoginPassword());
    ShowSection(0, true, true);
  }
  FieldsInteractable(true);
}

void LoginManager::_LOGIN() {
  if (!CheckLoginFields(true)) return;
  // Input stays off from here until OnLoginButton runs. The test for empty fields has to come
  // first, because it returns without a request and no answer would then turn input on again.
  SetInputEnabled(false);
  FieldsInteractable(false);
  OnLoginAction = [this](LoginResponse r) { OnLoginButton(r); };
  login->Login(SERVICEID, QuorLogin::PrependPrefix(Text(loginIF), PREFIXPLUS, PREFIXZEROS), Text(passwordIF));
}

bool LoginManager::CheckLoginFields(bool showMessage) {
  const bool filled = !Text(loginIF).empty() && !Text(passwordIF).empty();
  if (!filled && showMessage) Banner("Usuario o contraseña incorrectos", false);
  return filled;
}

void LoginManager::OnLoginButton(LoginResponse r) {
  SetInputEnabled(true);
  switch (r) {
    case LoginResponse::LoggedIn:
      // The fields are read again at the answer, not kept from the request; disabled input is what
      // keeps them equal to what was sent.
      PlayerData::SetLoginUser(QuorLogin::PrependPrefix(Text(loginIF), PREFIXPLUS, PREFIXZEROS));
      PlayerData::SetLoginPassword(Text(passwordIF));
      // A failed silent login clears LoggedInBefore but not LoggedInOnce, so the screen still
      // opens at later starts. The country is stored too because CanLoginSilently refuses an empty
      // one.
      PlayerData::SetLoggedInBefore(true);
      PlayerData::SetLoggedInOnce(true);
      PlayerData::SetLoginCountry(kCountry);
      Banner("Bienvenido", true);
      Show(false);
      FieldsInteractable(true);
      return;
    case LoginResponse::IncorrectCredentials:
      Banner("Credenciales incorrectas", false);
      break;
    case LoginResponse::ConnectionError:
      Banner("Comprueba tu conexión y vuelve a intentarlo", false);
      break;
  }
  FieldsInteractable(true);
}

void LoginManager::_FORGOTPW() {
  if (!CheckRememberPwFields()) return;
  SetInputEnabled(false);
  OnRememberAction = [this](RememberResponse r) { OnRememberButton(r); };
  login->RememberPw(SERVICEID, QuorLogin::PrependPrefix(Text(rememberIF), PREFIXPLUS, PREFIXZEROS));
}

bool LoginManager::CheckRememberPwFields() {
  if (!Text(rememberIF).empty()) return true;
  Banner("Rellena el campo con su número de teléfono", false);
  return false;
}

void LoginManager::OnRememberButton(RememberResponse r) {
  SetInputEnabled(true);
  switch (r) {
    case RememberResponse::Remembered:
      Banner("Te hemos enviado la contraseña por SMS", true);
      break;
    case RememberResponse::IncorrectCredentials:
      Banner("Credenciales incorrectas", false);
      break;
    case RememberResponse::ConnectionError:
      Banner("No tienes conexión", false);
      break;
  }
  FieldsInteractable(true);
}

void LoginManager::FieldsInteractable(bool b) {
  SetInteractable(rememberPwBut, b);
  SetInteractable(passwordIF, b);
  SetInteractable(loginIF, b);
  SetInteractable(loginBut, b);
}

void LoginManager::_MOREINFO(const std::string& id) {
  if (id != "info") return;
  if (SoundManager* sounds = SoundManager::instance()) sounds->PlaySound(0);
  ShowSection(1, true, false);
}

void LoginManager::_ALREADYREGISTERED() { ShowSection(0, true, false); }

void LoginManager::_FORGOTPWPREVIEW() { ShowSection(2, true, false); }

void LoginManager::_BACKPRESSED() {
  if (currentSection < 0) {
    Show(false);
    return;
  }
  ShowSection(currentSection, false, false);
}

void LoginManager::_CREATEACC() {}

void LoginManager::ShowSection(int section, bool show, bool instant) {
  if (show) {
    currentSection = section;
  } else {
    // Hiding the information panel (1) falls back to the form (0), hiding another gives the
    // landing view (-1). So from 1, a first back press gives 0, a second gives -1 and a third
    // hides the screen.
    currentSection = currentSection == 1 ? 0 : -1;
  }
  ChangeBackButton();
  // The section and the back picture have been updated by now, even when the panel is missing; in
  // that case just the animation is left out.
  if (section < 0 || section >= static_cast<int>(sections.size()) || sections[static_cast<std::size_t>(section)] == nullptr) {
    engine::Log::Error("LoginManager: no panel " + std::to_string(section));
    return;
  }
  anim::Animator& panel = *sections[static_cast<std::size_t>(section)];
  panel.SetBool("show", show);
  // The bool alone would animate the change; Play goes straight to the matching state, as the form
  // needs when the splash has just gone.
  if (instant) panel.Play(show ? "Show" : "Hide", 0, 0);
}

void LoginManager::ChangeBackButton() {
  // Picture 0 belongs to the landing view, 1 to an open panel; with a shorter list the present
  // picture stays.
  const std::size_t index = currentSection >= 0 ? 1 : 0;
  if (imageBack != nullptr && index < spritesBack.size()) imageBack->SetTexture(spritesBack[index]);
}

void LoginManager::SetInputEnabled(bool enabled) {
  if (evSystem != nullptr) evSystem->SetEnabled(enabled);
}

void LoginManager::Banner(const char* text, bool good) {
  if (FeedbackManager* feedback = FeedbackManager::instance()) {
    feedback->FeedBack(text, good);
  } else {
    engine::Log::Error(std::string("LoginManager: no feedback banner for \"") + text + "\"");
  }
}

}  // namespace vitrina
