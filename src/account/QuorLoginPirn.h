#pragma once

#include <string>

#include "account/QuorLogin.h"
#include "account/QuorPirnServerResponse.h"

namespace vitrina {

// The login platform's password login: POST LOGINURL with the form "login" = user,
// "password_pirn" = HashPassword(pw), "service_id" = serviceId, answering the server's
// authentication challenge (Basic or Digest) with login_service_user and login_service_password.
// Status 200 with "code" 200 and a "data.user_id" of 1 or more is LoggedIn; status 200 with any
// other body IncorrectCredentials; anything else ConnectionError, with the request's error
// logged. The password itself never leaves the device. LOGINURL is made from the login_host
// setting when the object is made (empty when absent or not https://: every login then ends as
// ConnectionError). RememberPw is the base one: no request, no event. See QuorLogin.
class QuorLoginPirn : public QuorLogin {
 public:
  static constexpr const char* kPath = "/login/pirn";

  QuorLoginPirn();

  void Login(const std::string& serviceId, const std::string& user, const std::string& pw) override;

  const std::string LOGINURL;

 private:
  // The salted hash of `pw` with the login_hash_seed setting; none (logged) when it is missing.
  static std::optional<std::string> HashPassword(const std::string& pw);
  static bool IsLoggedIn(const QuorPirnServerResponse& res);
};

}  // namespace vitrina
