#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/LoginResponse.h"
#include "account/RememberResponse.h"
#include "navigation/LoginOverlay.h"
#include "platform/engine/Component.h"
#include "platform/engine/SingleInstance.h"
#include "platform/ui/Texture.h"

namespace vitrina {

class QuorLogin;
namespace anim {
class Animator;
}
namespace ui {
class Button;
class EventSystem;
class Picture;
class Text;
class TextInput;
}  // namespace ui

// The login screen: an overlay above the whole app, shown and hidden by activating `content`.
// A landing view and three panels (0 login form, 1 information, 2 remind form), each panel with a
// state machine whose bool "show" animates it in or out. Signs in through a QuorLogin, remembers
// the account in PlayerData, signs a remembered account in silently at start behind
// `splashScreen`, and reports every outcome in FeedbackManager's banners.
//
// While a request the user started runs, the UI input dispatcher is disabled, so no tap anywhere
// is processed; the outcome enables it again, whatever it is. The password never reaches a log
// line; the password field is in password mode and the phone fields keep only digits and "+".
// UI thread only.
class LoginManager : public engine::Component, public LoginOverlay {
 public:
  static constexpr const char* PREFIXPLUS = "+34";
  static constexpr const char* PREFIXZEROS = "0034";
  static constexpr const char* kInfoText =
      "Con tu cuenta del operador ves todo el catálogo de vídeos y los canales en directo, en el "
      "móvil y dondequiera que estés.\n\n"
      "Cómo entrar\n"
      "Pulsa \"Ya estoy registrado\" y escribe tu número de teléfono y tu contraseña. Puedes "
      "escribir el número con o sin el prefijo +34. Una vez dentro, la app recuerda tu cuenta y "
      "entra sola cada vez que la abres.\n\n"
      "Si no recuerdas la contraseña\n"
      "En el formulario de entrada pulsa \"¿Has olvidado tu contraseña?\", escribe tu número y "
      "te la enviaremos por SMS a ese teléfono.\n\n"
      "Tu contraseña\n"
      "La contraseña se guarda cifrada en este dispositivo y solo se envía al servicio del "
      "operador, por una conexión segura. Nadie del servicio te la pedirá nunca por teléfono ni "
      "por correo.\n\n"
      "Sin cuenta\n"
      "Puedes ver el catálogo sin entrar. Desde el menú lateral, en \"Iniciar sesión\", vuelves "
      "a esta pantalla cuando quieras.\n\n"
      "Ayuda\n"
      "En la página de contacto del menú lateral encontrarás las condiciones del servicio y la "
      "versión de la app.";

  // Set by the screen construction.
  ui::Text* moreInfo = nullptr;
  engine::Element* moreInfoScroll = nullptr;
  ui::TextInput* loginIF = nullptr;
  ui::TextInput* passwordIF = nullptr;
  ui::TextInput* rememberIF = nullptr;
  ui::Button* loginBut = nullptr;
  ui::Button* rememberPwBut = nullptr;
  engine::Element* content = nullptr;
  engine::Element* splashScreen = nullptr;
  std::vector<anim::Animator*> sections;
  std::vector<std::shared_ptr<const ui::Texture>> spritesBack;
  ui::Picture* imageBack = nullptr;

  // Set by Initialize.
  ui::EventSystem* evSystem = nullptr;
  std::unique_ptr<QuorLogin> login;
  std::function<void(LoginResponse)> OnLoginAction;
  std::function<void(RememberResponse)> OnRememberAction;
  int currentSection = -1;
  bool loginHooked = false;

  LoginManager();
  ~LoginManager() override;

  // The registered screen, or else the first among the live components, then registered.
  static LoginManager* Instance();
  static bool CanLoginSilently();

  // The start-of-run decision: a remembered account signs in silently behind the splash;
  // otherwise the screen shows when a login has ever succeeded here and stays hidden if not.
  void Initialize();
  void Show(bool b) override;

  engine::Element* SplashScreen() const override { return splashScreen; }
  engine::Element* Content() const override { return content; }

  // Bound to controls.
  void _LOGIN();
  void _ALREADYREGISTERED();
  void _FORGOTPWPREVIEW();
  void _FORGOTPW();
  void _MOREINFO(const std::string& id);
  void _BACKPRESSED() override;
  void _CREATEACC();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void InitializeLogin();
  void LoginSilently();
  void OnLoginSilently(LoginResponse r);
  void OnLoginButton(LoginResponse r);
  void OnRememberButton(RememberResponse r);
  void OnLogin(LoginResponse r);
  void OnRemember(RememberResponse r);
  bool CheckLoginFields(bool showMessage);
  bool CheckRememberPwFields();
  void FieldsInteractable(bool b);
  void ShowSection(int section, bool show, bool instant);
  void ChangeBackButton();
  void SetInputEnabled(bool enabled);
  static void Banner(const char* text, bool good);

  bool initialized_ = false;
  static engine::SingleInstance<LoginManager> registered_;
};

}  // namespace vitrina
