/*
 * Connects a screen control to the terms page; the address is asked of WebLinks on each call and
 * not kept here.
 */
#include "account/TermsManager.h"

#include "account/WebLinks.h"
#include "platform/os/Browser.h"

namespace vitrina {

std::optional<std::string> TermsManager::termsURL() { return WebLinks::TermsURL(); }

std::optional<std::string> TermsManager::privacyURL() { return WebLinks::TermsURL(); }

void TermsManager::_ShowTerms() {
  if (const std::optional<std::string> address = termsURL()) os::Browser::OpenURL(*address);
}

}  // namespace vitrina
