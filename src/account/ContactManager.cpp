/*
 * Writes the app's version into its label when the contact page wakes, and opens the terms and
 * store addresses in the browser, each only when WebLinks returns one.
 */
#include "account/ContactManager.h"

#include "account/WebLinks.h"
#include "platform/os/Browser.h"
#include "platform/ui/Text.h"

namespace vitrina {

void ContactManager::Awake() {
  if (version != nullptr) version->SetText(WebLinks::Version());
  SubActivity::Awake();
}

void ContactManager::_GoTerms() {
  if (const std::optional<std::string> address = WebLinks::TermsURL()) os::Browser::OpenURL(*address);
}

void ContactManager::_RateApp() {
  if (const std::optional<std::string> address = WebLinks::StoreDetailsURL()) os::Browser::OpenURL(*address);
}

void ContactManager::_Contact() {}

}  // namespace vitrina
