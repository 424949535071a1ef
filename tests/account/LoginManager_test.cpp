/*
 * Drives the login screen end to end. The fixture builds the widget tree in code and wires it into
 * a LoginManager; the tests then call the manager's handlers directly and step the runtime until
 * an outcome lands in `logins` or `reminds`. Stored settings sit in a folder that outlives the
 * screen, so a second LoadScreen() acts as the next start of the app. StartHost() comes before
 * LoadScreen(), because a start with stored credentials signs in without a tap.
 */
#include "account/LoginManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/FeedbackManager.h"
#include "account/LoginFixture.h"
#include "account/PlayerData.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SectionController.h"
#include "platform/engine/Element.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "support/StoredSettings.h"

namespace vitrina {
namespace {

// The login screen over the real Zod back-end and the local HTTPS account host, with its stored
// settings in the test's folder and the feedback banners beside it.
class LoginManagerTest : public testing::LoginTest {
 protected:
  LoginManagerTest() {
    // The stores have to be open before the first PlayerData setter runs, and one test writes
    // credentials before it calls LoadScreen().
    testing::UseStoredSettings(runtime, data.path());
    ui::EventSystem::Install(runtime);
    // BackPicture() compares the pointers alone, so two separate 1x1 textures are enough to tell
    // the backgrounds apart.
    back0 = std::make_shared<ui::Texture>(ui::PixelFormat::Rgba8, 1, 1, 0, 4, nullptr);
    back1 = std::make_shared<ui::Texture>(ui::PixelFormat::Rgba8, 1, 1, 0, 4, nullptr);
  }

  // Builds (or, as the next start does, rebuilds) the screen.
  void LoadScreen() {
    testing::UseStoredSettings(runtime, data.path());
    // Reload() runs the builder below again, which points `feedback` and `manager` at the new
    // components; a pointer copied out of them earlier should not be used afterwards.
    if (loaded) {
      runtime.screen().Reload();
      return;
    }
    loaded = true;
    runtime.screen().Load([this](engine::Screen& s) {
      engine::Element& banners = s.CreateRoot("Feedback");
      feedback = &banners.AddComponent<FeedbackManager>();
      feedback->goodLabel = &banners.CreateChild("Good").CreateChild("FeedbackGood").AddComponent<ui::Text>();
      feedback->badLabel = &banners.CreateChild("Bad").CreateChild("FeedbackBad").AddComponent<ui::Text>();
      feedback->myAnim = &banners.AddComponent<anim::Animator>(FeedbackManager::BannerController("Good", "Bad", 0, -100));

      // The manager sits on the parent and the form on a child, so Shown() can read the child's
      // active flag while the manager's own element stays as it is.
      engine::Element& root = s.CreateRoot("Login");
      engine::Element& content = root.CreateChild("LoginContent");
      manager = &root.AddComponent<LoginManager>();
      manager->content = &content;
      manager->splashScreen = &content.CreateChild("Splash");
      // A panel's position in `sections` is the number found in currentSection: 0 opens from
      // _ALREADYREGISTERED(), 1 from _MOREINFO("info") and 2 from _FORGOTPWPREVIEW().
      for (int i = 0; i < 3; ++i) {
        manager->sections.push_back(&content.CreateChild("Panel" + std::to_string(i))
                                         .AddComponent<anim::Animator>(anim::SectionController::Fade(nullptr)));
      }
      manager->loginIF = &content.CreateChild("LoginPhone").AddComponent<ui::TextInput>();
      manager->passwordIF = &content.CreateChild("LoginPassword").AddComponent<ui::TextInput>();
      manager->rememberIF = &content.CreateChild("RemindPhone").AddComponent<ui::TextInput>();
      manager->loginBut = &content.CreateChild("LoginButton").AddComponent<ui::Button>();
      manager->rememberPwBut = &content.CreateChild("RemindButton").AddComponent<ui::Button>();
      manager->moreInfo = &content.CreateChild("MoreInfo").AddComponent<ui::Text>();
      manager->imageBack = &content.CreateChild("LoginBack").AddComponent<ui::Picture>();
      // The order matters: the first picture goes with no open section (-1), the second with an
      // open one.
      manager->spritesBack = {back0, back1};
    });
  }

  bool Shown() const { return manager->content->activeSelf(); }
  bool PanelShown(int i) const { return manager->sections[static_cast<std::size_t>(i)]->GetBool("show"); }
  // Gives -1 for a picture that is neither of the two, so an unset background fails whichever
  // number a step expects.
  int BackPicture() const { return manager->imageBack->texture() == back1 ? 1 : manager->imageBack->texture() == back0 ? 0 : -1; }

  // The stored settings keep the phone number, so they live outside the folder the fixture
  // sweeps; the password may be in no file of them but the encrypted credential store.
  void SweepStoredSettings() {
    // The password is searched for as typed and percent-encoded, since a saved form body or
    // address would hold the second shape.
    for (const std::string& secret : {std::string(kPassword), net::PercentEncode(kPassword)}) {
      EXPECT_TRUE(testing::FilesContaining(data.path(), secret).empty());
    }
  }

  testing::TempDir data;
  bool loaded = false;
  std::shared_ptr<ui::Texture> back0;
  std::shared_ptr<ui::Texture> back1;
  FeedbackManager* feedback = nullptr;
  LoginManager* manager = nullptr;
};

// Nothing is stored, so no silent login starts and the form waits for Show(). The steps run on one
// screen, each from the state the previous one left.
TEST_F(LoginManagerTest, AFreshInstallStartsHiddenAndTheBackRulesWalkThePanels) {
  StartHost();
  LoadScreen();
  runtime.StepFrames(3);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(manager->login->loginRequest, nullptr);
  EXPECT_TRUE(manager->passwordIF->password());
  EXPECT_FALSE(manager->moreInfo->text().empty());

  manager->Show(true);
  struct Step {
    const char* action;
    int section;
    int picture;
    std::vector<bool> panels;
    bool shown;
  };
  // Back from the info panel (1) leads to section 0 without raising panel 0's flag. Back from 0 or
  // 2 leads to -1, and back at -1 hides the screen. Back from 2 lowers only panel 2, so the flag
  // that "login" raised on panel 0 stays up to the end. An _MOREINFO() argument other than "info",
  // here "terms", moves nothing.
  const Step steps[] = {
      {"info", 1, 1, {false, true, false}, true},      {"back", 0, 1, {false, false, false}, true},
      {"back", -1, 0, {false, false, false}, true},    {"login", 0, 1, {true, false, false}, true},
      {"remind", 2, 1, {true, false, true}, true},     {"back", -1, 0, {true, false, false}, true},
      {"other-link", -1, 0, {true, false, false}, true}, {"back", -1, 0, {true, false, false}, false},
  };
  for (const Step& step : steps) {
    const std::string a = step.action;
    if (a == "info") manager->_MOREINFO("info");
    if (a == "other-link") manager->_MOREINFO("terms");
    if (a == "back") manager->_BACKPRESSED();
    if (a == "login") manager->_ALREADYREGISTERED();
    if (a == "remind") manager->_FORGOTPWPREVIEW();
    EXPECT_EQ(manager->currentSection, step.section) << a;
    EXPECT_EQ(BackPicture(), step.picture) << a;
    EXPECT_EQ((std::vector<bool>{PanelShown(0), PanelShown(1), PanelShown(2)}), step.panels) << a;
    EXPECT_EQ(Shown(), step.shown) << a;
  }
}

TEST_F(LoginManagerTest, ATypedLoginStoresTheAccountAndTheNextStartSignsInSilentlyBehindTheSplash) {
  StartHost();
  LoadScreen();
  manager->Show(true);
  manager->_ALREADYREGISTERED();
  // Swaps the first three characters of kPhone for 0034. The field keeps the text as typed, while
  // the account is stored as kPhone.
  const std::string national = std::string(kPhone).substr(3);
  manager->loginIF->SetText("0034" + national);
  EXPECT_EQ(manager->loginIF->text(), "0034" + national);

  // An empty password is refused on the screen and sends nothing.
  manager->_LOGIN();
  EXPECT_EQ(feedback->badLabel->text(), "Usuario o contraseña incorrectos");
  EXPECT_EQ(manager->login->loginRequest, nullptr);

  manager->passwordIF->SetText(kPassword);
  manager->_LOGIN();
  EXPECT_FALSE(ui::EventSystem::Current()->enabled());  // no tap is processed while it runs
  EXPECT_FALSE(manager->loginBut->interactable());
  ASSERT_TRUE(StepUntil([&] { return !logins.empty(); }));
  EXPECT_TRUE(ui::EventSystem::Current()->enabled());
  EXPECT_EQ(feedback->goodLabel->text(), "Bienvenido");
  EXPECT_FALSE(Shown());
  EXPECT_EQ(PlayerData::LoginUser(), kPhone);
  EXPECT_EQ(PlayerData::LoginCountry(), "ES");
  EXPECT_EQ(PlayerData::LoginPassword(), kPassword);
  EXPECT_TRUE(PlayerData::LoggedInOnce());

  // Without this the first login's outcome would still be in the list and the next wait would end
  // at once.
  logins.clear();
  LoadScreen();
  // Unlike a typed login, the silent one leaves the event system enabled while the splash is up.
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(manager->splashScreen->activeSelf());
  EXPECT_TRUE(ui::EventSystem::Current()->enabled());
  ASSERT_TRUE(StepUntil([&] { return !logins.empty(); }));
  EXPECT_EQ(logins, std::vector<LoginResponse>{LoginResponse::LoggedIn});
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(manager->splashScreen->activeSelf());
  // The builder has just replaced `feedback`, so this holds only if the new component took over as
  // the instance. Its labels are new too, so the greeting comes from the silent login.
  EXPECT_EQ(FeedbackManager::instance(), feedback);
  EXPECT_EQ(feedback->goodLabel->text(), "Bienvenido");
  SweepStoredSettings();
}

TEST_F(LoginManagerTest, ARefusedSilentLoginOpensTheFilledFormAtOnceWithoutABanner) {
  StartHost();
  // Written before the screen is built, since loading it starts the silent login from these
  // values.
  PlayerData::SetLoginUser(kPhone);
  PlayerData::SetLoginPassword("changed");
  PlayerData::SetLoginCountry("ES");
  LoadScreen();
  ASSERT_TRUE(StepUntil([&] { return !logins.empty(); }));
  EXPECT_TRUE(Shown());
  EXPECT_FALSE(manager->splashScreen->activeSelf());
  EXPECT_EQ(manager->currentSection, 0);
  // No frame is stepped after the outcome, so the panel must already have reached its Show state.
  EXPECT_EQ(manager->sections[0]->CurrentStateName(), "Show");
  EXPECT_EQ(manager->loginIF->text(), kPhone);
  EXPECT_EQ(manager->passwordIF->text(), "changed");
  EXPECT_TRUE(feedback->goodLabel->text().empty());
  EXPECT_TRUE(feedback->badLabel->text().empty());
}

TEST_F(LoginManagerTest, RemindOutcomesAndPhoneFieldsKeepOnlyDigitsAndPlus) {
  StartHost();
  LoadScreen();
  // The space, the hyphen and the letters are dropped: "+34 600-abc" becomes "+34600".
  manager->rememberIF->SetText("+34 600-abc");
  EXPECT_EQ(manager->rememberIF->text(), "+34600");
  manager->rememberIF->SetText("");
  manager->_FORGOTPW();
  EXPECT_EQ(feedback->badLabel->text(), "Rellena el campo con su número de teléfono");

  manager->rememberIF->SetText("0034699999999");
  manager->_FORGOTPW();
  EXPECT_FALSE(ui::EventSystem::Current()->enabled());
  ASSERT_TRUE(StepUntil([&] { return !reminds.empty(); }));
  EXPECT_TRUE(ui::EventSystem::Current()->enabled());
  // Each outcome has its own text, so a banner left by the previous one cannot satisfy the check.
  EXPECT_EQ(feedback->badLabel->text(), "Credenciales incorrectas");

  reminds.clear();
  manager->rememberIF->SetText(kPhone);
  manager->_FORGOTPW();
  ASSERT_TRUE(StepUntil([&] { return !reminds.empty(); }));
  EXPECT_EQ(feedback->goodLabel->text(), "Te hemos enviado la contraseña por SMS");
}

}  // namespace
}  // namespace vitrina
