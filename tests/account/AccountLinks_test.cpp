/*
 * Checks the account pages' web links, version label and push switch on a runtime whose settings
 * each test fills in. The fixture replaces the browser's opener with one that records addresses,
 * so a page's methods can be called directly and the recorded list compared. The settings object
 * is shared with the runtime, which lets a test change values after the fixture is built. The push
 * test instead uses settings stored in a temporary folder, to see what survives a new start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/ContactManager.h"
#include "account/PushNotifications.h"
#include "account/TermsManager.h"
#include "account/WebLinks.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ControllerBuilder.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/os/Browser.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/StoredSettings.h"
#include "support/TempDir.h"
#include "util/AppSettings.h"

namespace vitrina {
namespace {

// Collects what the pages hand to the operating system while it lives.
class OpenedAddresses {
 public:
  // The opener captures this, so the object must stay in place while it is installed. list is
  // declared before previous_ and is therefore already constructed when the opener that writes to
  // it goes in.
  OpenedAddresses() : previous_(os::Browser::SetOpener([this](const std::string& a) { list.push_back(a); })) {}
  ~OpenedAddresses() { os::Browser::SetOpener(previous_); }
  std::vector<std::string> list;

 private:
  os::Browser::Opener previous_;
};

class AccountLinksTest : public ::testing::Test {
 protected:
  AccountLinksTest() { runtime.SetService(settings); }

  ContactManager& AddContactPage() {
    ContactManager* page = nullptr;
    // The function runs before Load returns, which is why page can be dereferenced below.
    runtime.screen().Load([&](engine::Screen& s) {
      engine::Element& e = s.CreateRoot("Contacto");
      anim::ControllerBuilder b;
      b.AddState("Hide");
      // Added before ContactManager, so the element already has an animator when that component
      // joins it; the contact page test expects anim to be set.
      e.AddComponent<anim::Animator>(b.Build());
      page = &e.AddComponent<ContactManager>();
      page->version = &e.CreateChild("Version").AddComponent<ui::Text>();
    });
    return *page;
  }

  engine::Runtime runtime;
  std::shared_ptr<AppSettings> settings = std::make_shared<AppSettings>();
  // Declared last and so destroyed first: the former opener is back before settings and runtime
  // go.
  OpenedAddresses opened;
};

TEST_F(AccountLinksTest, TheStoreLinkCarriesThePackageIdentifierAsTheValueOfId) {
  struct Case {
    std::string details;
    std::string package;  // empty: not set
    std::string expected;
  };
  // In turn: no query yet, so the identifier follows "?"; a query already there, so it follows
  // "&"; no package set, so the build's own identifier is used; and reserved characters, which are
  // percent-encoded so that they cannot split the query.
  const Case cases[] = {
      {"https://store.example/store/apps/details", "a.b.c", "https://store.example/store/apps/details?id=a.b.c"},
      {"https://store.example/store/apps/details?hl=es", "a.b.c",
       "https://store.example/store/apps/details?hl=es&id=a.b.c"},
      {"https://store.example/store/apps/details", "", "https://store.example/store/apps/details?id=" +
                                                           WebLinks::BuildPackageId()},
      {"https://store.example/store/apps/details", "a&b=c", "https://store.example/store/apps/details?id=a%26b%3Dc"},
  };
  for (const Case& c : cases) {
    settings->Set(AppSettings::kStoreDetailsUrl, c.details);
    settings->Set(AppSettings::kPackageId, c.package);
    // A missing link is compared as "none", which makes the case fail with a readable message.
    EXPECT_EQ(WebLinks::StoreDetailsURL().value_or("none"), c.expected) << c.details << " " << c.package;
  }
}

TEST_F(AccountLinksTest, TheContactPageShowsTheVersionAndOpensTheTermsAndStorePages) {
  // The host ends in a slash and the expected terms address still has just one before
  // "condiciones".
  settings->Set(AppSettings::kWebHost, "http://web.example/");
  settings->Set(AppSettings::kStoreDetailsUrl, "https://store.example/store/apps/details");
  settings->Set(AppSettings::kPackageId, "a.b.c");
  ContactManager& page = AddContactPage();
  EXPECT_EQ(page.version->text(), WebLinks::Version());
  EXPECT_FALSE(page.version->text().empty());
  EXPECT_NE(page.anim, nullptr);  // the page's own creation step ran too

  page._GoTerms();
  page._RateApp();
  page._Contact();
  TermsManager terms_target;
  terms_target._ShowTerms();
  // The list keeps the order of the calls; the four calls above add three addresses in all.
  EXPECT_EQ(opened.list, (std::vector<std::string>{"http://web.example/condiciones",
                                                   "https://store.example/store/apps/details?id=a.b.c",
                                                   "http://web.example/condiciones"}));
  EXPECT_EQ(TermsManager::privacyURL(), TermsManager::termsURL());
}

TEST_F(AccountLinksTest, WithoutUsableSettingsTheLinksDoNothingAndStartWarnsOncePerLink) {
  settings->Set(AppSettings::kWebHost, "web.example");  // no scheme: not an address
  ContactManager& page = AddContactPage();
  // Capture begins after the page is built, so that only the report's own lines are counted.
  engine::LogCapture log;
  WebLinks::ReportMissingSettings();
  // One line for each setting: web_host is set but unusable, and store_details_url was not set at
  // all.
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.Contains("\"web_host\"", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("\"store_details_url\"", engine::LogLevel::Error));

  page._GoTerms();
  page._RateApp();
  TermsManager terms_target;
  terms_target._ShowTerms();
  EXPECT_TRUE(opened.list.empty());
}

TEST_F(AccountLinksTest, ThePushSwitchShowsTheStoredValueAndStoresEveryChangeAtOnce) {
  testing::TempDir dir;
  testing::UseStoredSettings(runtime, dir.path());
  // Nothing has been stored in the new folder yet, so this reads the default, which is on.
  EXPECT_TRUE(PushNotifications::Enabled());

  ui::Toggle* toggle = nullptr;
  runtime.screen().Load([&](engine::Screen& s) {
    engine::Element& e = s.CreateRoot("Push");
    toggle = &e.AddComponent<ui::Toggle>();
    e.AddComponent<PushNotifications>().toggle = toggle;
  });
  runtime.Step();
  EXPECT_TRUE(toggle->isOn());

  toggle->SetIsOn(false);
  testing::UseStoredSettings(runtime, dir.path());  // as the next start reads it
  // The default of -1 tells a stored 0 from a missing entry. No frame is stepped after SetIsOn, so
  // the value must have been written during that call.
  EXPECT_EQ(runtime.Service<store::PreferenceStore>()->GetInt("notification.push.enabled", -1), 0);
  EXPECT_FALSE(PushNotifications::Enabled());

  runtime.screen().Reload();
  runtime.Step();
  // The toggle is looked up again because the reload rebuilds the screen.
  EXPECT_FALSE(runtime.screen().FindObjectOfType<ui::Toggle>()->isOn());
}

}  // namespace
}  // namespace vitrina
