#pragma once

#include <string>

#include "account/QuorLoginPirnBase.h"

namespace vitrina {

// The login platform's phone-number login: as QuorLoginPirn, at "/login/msisdn", with the form
// "msisdn" = user, "service_id" = serviceId; `pw` is not used and no password field is sent. A
// failed request is not logged here (the HTTP client's own line remains). See QuorLogin.
class QuorLoginPirnNoPw : public QuorLoginPirnBase {
 public:
  static constexpr const char* kPath = "/login/msisdn";

  QuorLoginPirnNoPw();

  void Login(const std::string& serviceId, const std::string& user, const std::string& pw) override;
};

}  // namespace vitrina
