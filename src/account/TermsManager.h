#pragma once

#include <optional>
#include <string>

#include "platform/engine/Component.h"

namespace vitrina {

// A control target that opens the service's terms page in the browser. UI thread only.
class TermsManager : public engine::Component {
 public:
  // The terms page on the web host; none (and the link does nothing) without the setting.
  static std::optional<std::string> termsURL();
  // The same page; nothing opens it.
  static std::optional<std::string> privacyURL();

  // Bound to a control: opens termsURL.
  void _ShowTerms();
};

}  // namespace vitrina
