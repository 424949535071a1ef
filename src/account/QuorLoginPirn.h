#pragma once

#include <optional>
#include <string>

#include "account/QuorLoginPirnBase.h"

namespace vitrina {

// The login platform's password login: POST LOGINURL with the form "login" = user,
// "password_pirn" = HashPassword(pw), "service_id" = serviceId, as QuorLoginPirnBase sends it; a
// failed request's error is logged. The password itself never leaves the device. RememberPw is
// the base one: no request, no event. See QuorLogin.
class QuorLoginPirn : public QuorLoginPirnBase {
 public:
  static constexpr const char* kPath = "/login/pirn";

  QuorLoginPirn();

  void Login(const std::string& serviceId, const std::string& user, const std::string& pw) override;

 private:
  // The salted hash of `pw` with the login_hash_seed setting; none (logged) when it is missing.
  static std::optional<std::string> HashPassword(const std::string& pw);
};

}  // namespace vitrina
