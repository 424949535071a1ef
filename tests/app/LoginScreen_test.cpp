#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "account-host/AccountHost.h"
#include "account-host/ZodApi.h"
#include "account/PlayerData.h"
#include "account/QuorLogin.h"
#include "app/AppScreensFixture.h"
#include "host-common/Fault.h"
#include "host-common/TestCa.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/net/UrlEncoding.h"
#include "platform/ui/TextInput.h"
#include "support/FileContents.h"
#include "support/StoredSettings.h"

namespace vitrina {
namespace {

using testing::Dump;

constexpr const char* kPhone = "+34600111222";
constexpr const char* kTypedPhone = "0034600111222";
constexpr const char* kNationalPhone = "600111222";
constexpr const char* kPassword = "Pa&ss#w=rd \xC3\xA9";  // "&", "#", "=", a space, "é"
constexpr const char* kApiPassword = "Zq7Lm2Vx9Rt4Kp8W";

std::string Bullets(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) out += ui::TextInput::kPasswordBullet;
  }
  return out;
}

// The whole app, headless and driven by scripts, against the local HTTPS account host with the
// account kPhone/kPassword. At the end of every test, no log line (the app's or the host's) holds
// the password or the phone number, and no file of the data folder holds the password (the
// credential store keeps it encrypted), raw or percent-encoded.
class LoginScreenTest : public testing::AppScreensTest {
 protected:
  LoginScreenTest() {
    ca.WriteCertificate(dir / "ca.pem");
    ca.WriteServer(dir / "server.pem", dir / "server.key", "IP:127.0.0.1,DNS:localhost");
    // TLS under the sanitizers on a loaded machine can take seconds; the time-out itself is
    // tested with a short one.
    QuorLogin::SetDefaultRequestTimeout(std::chrono::seconds(120));
    accounthost::AccountHostSettings settings;
    settings.apiPassword = kApiPassword;
    settings.certificateFile = (dir / "server.pem").string();
    settings.keyFile = (dir / "server.key").string();
    boost::json::array accounts;
    accounts.push_back({{"msisdn", kPhone}, {"password", kPassword}, {"user_id", 42}});
    accountHost = std::make_unique<accounthost::AccountHost>(
        settings, accounthost::Accounts::Parse(boost::json::serialize(accounts), "test accounts"));
    accountHost->Start();
    WriteSettings({{"account_host", accountHost->address()},
                   {"account_api_password", kApiPassword},
                   {"ca_file", (dir / "ca.pem").string()}});
  }
  ~LoginScreenTest() override { QuorLogin::SetDefaultRequestTimeout(QuorLogin::kRequestTimeout); }

  void TearDown() override {
    std::vector<std::string> lines = log.Texts();
    for (const std::string& line : accountHost->LogLines()) lines.push_back(line);
    for (const std::string& secret : {std::string(kPassword), net::PercentEncode(kPassword), std::string(kNationalPhone)}) {
      for (const std::string& line : lines) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    for (const std::string& secret : {std::string(kPassword), net::PercentEncode(kPassword)}) {
      for (const auto& file : testing::FilesContaining(DataPath(), secret)) ADD_FAILURE() << file << " holds the password";
    }
  }

  // Makes the host wait `delay` before answering the next login request.
  void DelayNextLogin(std::chrono::milliseconds delay) {
    hostcommon::Fault fault;
    fault.delay = delay;
    fault.times = 1;
    accountHost->SetFault(accounthost::ZodApi::kLoginPath, "", fault);
  }

  // Stores a remembered account as a successful login does, as a start before this one left it.
  void RememberAccount(const std::string& password) {
    engine::Runtime runtime;
    testing::UseStoredSettings(runtime, DataPath());
    PlayerData::SetLoginUser(kPhone);
    PlayerData::SetLoginPassword(password);
    PlayerData::SetLoginCountry("ES");
    PlayerData::SetLoggedInOnce(true);
  }

  // Script lines that open the login screen from the drawer, as a user who never signed in does.
  static std::string OpenLoginScreen() { return "tap-name DrawerButton\nwait 30\ntap-name Iniciar sesión\nwait 20\n"; }

  engine::LogCapture log;
  hostcommon::TestCa ca;
  std::unique_ptr<accounthost::AccountHost> accountHost;
};

TEST_F(LoginScreenTest, ATypedLoginIsStoredNormalisedAndTheNextStartSignsInSilentlyBehindTheSplash) {
  // A fresh install: the screen is hidden and nothing is asked of the host.
  ASSERT_EQ(Run("wait 30\ndump " + DumpPath("fresh.json") + "\n"), 0);
  EXPECT_FALSE(Dump(dir / "fresh.json").Visible("LoginContent"));
  EXPECT_EQ(accountHost->TotalRequests(), 0);

  // Slow enough an answer that the taps after the login button land while it runs.
  DelayNextLogin(std::chrono::seconds(6));
  const std::string typed = OpenLoginScreen() +
                            "tap-name AlreadyRegistered\nwait 20\n"
                            "tap-name LoginPhone\ntype \"" + std::string(kTypedPhone) + "\"\n"
                            "tap-name LoginButton\nwait-until-visible FeedbackBad\ndump " + DumpPath("empty.json") + "\n"
                            "tap-name LoginPassword\ntype \"" + std::string(kPassword) + "\"\n"
                            "tap-name LoginButton\ntap-name ForgotPassword\ntap-name LoginBack\nwait 2\n"
                            "dump " + DumpPath("waiting.json") + "\n"
                            "wait-until-visible FeedbackGood\ndump " + DumpPath("welcome.json") + "\n"
                            "tap-name DrawerButton\nwait 30\ndump " + DumpPath("after.json") + "\n";
  ASSERT_EQ(Run(typed, 6000), 0);

  const Dump empty(dir / "empty.json");
  EXPECT_EQ(empty.Text("FeedbackBad"), "Usuario o contraseña incorrectos");
  EXPECT_EQ(empty.Text("LoginPhone"), kTypedPhone);

  const Dump waiting(dir / "waiting.json");
  EXPECT_TRUE(waiting.Visible("LoginContent"));  // the back button did nothing
  EXPECT_EQ(waiting.Param("RemindForm", "show"), 0);  // nor did the link to the remind form
  EXPECT_EQ(waiting.Param("LoginForm", "show"), 1);
  EXPECT_EQ(waiting.Text("LoginPassword"), Bullets(kPassword));

  const Dump welcome(dir / "welcome.json");
  EXPECT_EQ(welcome.Text("FeedbackGood"), "Bienvenido");
  EXPECT_FALSE(welcome.Visible("LoginContent"));
  EXPECT_FALSE(welcome.Visible("FeedbackBad"));
  // Taps work again once the outcome is in.
  EXPECT_TRUE(Dump(dir / "after.json").Param("DrawerCanvas", "navigation"));
  // The empty password sent nothing: the one request was the typed login.
  EXPECT_EQ(accountHost->RequestCount(accounthost::ZodApi::kLoginPath), 1);
  {
    engine::Runtime runtime;
    testing::UseStoredSettings(runtime, DataPath());
    EXPECT_EQ(PlayerData::LoginUser(), kPhone);
    EXPECT_EQ(PlayerData::LoginCountry(), "ES");
  }

  // The next start: the splash covers the screen and takes every tap, here one on the landing
  // view's "Ya estoy registrado" beneath it, until the silent login succeeds.
  DelayNextLogin(std::chrono::seconds(6));
  const std::string next = "wait 2\ndump " + DumpPath("splash.json") + "\ntap-name AlreadyRegistered\nwait 5\n"
                           "dump " + DumpPath("tapped.json") + "\n"
                           "wait-until-visible FeedbackGood\ndump " + DumpPath("silent.json") + "\n";
  ASSERT_EQ(Run(next, 6000), 0);
  const Dump splash(dir / "splash.json");
  EXPECT_TRUE(splash.Visible("LoginContent"));
  EXPECT_TRUE(splash.Visible("Splash"));
  const Dump tapped(dir / "tapped.json");
  EXPECT_TRUE(tapped.Visible("Splash"));
  EXPECT_EQ(tapped.Param("LoginForm", "show"), 0);
  const Dump silent(dir / "silent.json");
  EXPECT_EQ(silent.Text("FeedbackGood"), "Bienvenido");
  EXPECT_FALSE(silent.Visible("LoginContent"));
  EXPECT_EQ(accountHost->RequestCount(accounthost::ZodApi::kLoginPath), 2);
}

TEST_F(LoginScreenTest, ASilentLoginThatFailsOpensTheFilledFormAtOnceWithNoBanner) {
  struct Case {
    const char* name;
    const char* storedPassword;
    bool hostUp;
  };
  const Case cases[] = {{"changed password", "cambiada", true}, {"no network", kPassword, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RememberAccount(c.storedPassword);
    if (!c.hostUp) accountHost->Stop();
    ASSERT_EQ(Run("wait-until-visible LoginButton\ndump " + DumpPath("failed.json") + "\n", 6000), 0);
    const Dump failed(dir / "failed.json");
    EXPECT_TRUE(failed.Visible("LoginContent"));
    EXPECT_FALSE(failed.Visible("Splash"));
    EXPECT_EQ(failed.Param("LoginForm", "show"), 1);
    EXPECT_EQ(failed.One("LoginForm").at("rect"), (boost::json::array{0, 0, 1080, 1920}));  // not sliding in
    EXPECT_EQ(failed.Text("LoginPhone"), kPhone);
    EXPECT_EQ(failed.Text("LoginPassword"), Bullets(c.storedPassword));
    EXPECT_FALSE(failed.Visible("FeedbackGood"));
    EXPECT_FALSE(failed.Visible("FeedbackBad"));
  }
}

TEST_F(LoginScreenTest, ARemindShowsItsOutcomeAndInputWorksAgainAfterIt) {
  struct Case {
    const char* name;
    const char* phone;
    bool stall;
    const char* banner;
    const char* text;
  };
  const Case cases[] = {
      {"known number", kTypedPhone, false, "FeedbackGood", "Te hemos enviado la contraseña por SMS"},
      {"unknown number", "0034699999999", false, "FeedbackBad", "Credenciales incorrectas"},
      {"stalled host", kTypedPhone, true, "FeedbackBad", "No tienes conexión"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stall) {
      // Accepted and never answered within the time-out (the host gives up waiting when it stops).
      hostcommon::Fault stall;
      stall.delay = std::chrono::minutes(5);
      accountHost->SetFault(accounthost::ZodApi::kRemindPath, "", stall);
      QuorLogin::SetDefaultRequestTimeout(std::chrono::seconds(2));
    }
    const std::string script = OpenLoginScreen() +
                               "tap-name AlreadyRegistered\nwait 20\ntap-name ForgotPassword\nwait 20\n"
                               "tap-name RemindPhone\ntype \"" + std::string(c.phone) + "\"\ntap-name RemindButton\n"
                               "wait-until-visible " + c.banner + "\ndump " + DumpPath("outcome.json") + "\n"
                               "tap-name LoginBack\nwait 20\ndump " + DumpPath("back.json") + "\n";
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(Run(script, 6000), 0);
    const Dump outcome(dir / "outcome.json");
    EXPECT_EQ(outcome.Text(c.banner), c.text);
    EXPECT_EQ(outcome.Param("RemindForm", "show"), 1);
    EXPECT_EQ(Dump(dir / "back.json").Param("RemindForm", "show"), 0);
    if (c.stall) {
      EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    }
  }
}

}  // namespace
}  // namespace vitrina
