#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/QuorLogin.h"
#include "account/QuorPirnServerResponse.h"

namespace vitrina {

// What the login platform's two logins (QuorLoginPirn, QuorLoginPirnNoPw) share: one POST form
// request to LOGINURL, answering the server's authentication challenge (Basic or Digest) with
// login_service_user and login_service_password, and its outcome: status 200 with "code" 200 and
// a "data.user_id" of 1 or more is LoggedIn; status 200 with any other body IncorrectCredentials;
// anything else ConnectionError. See QuorLogin for the contract.
class QuorLoginPirnBase : public QuorLogin {
 public:
  // Made from the login_host setting and the class's path when the object is made; empty when the
  // setting is absent or not https:// (every login then ends as ConnectionError).
  const std::string LOGINURL;

 protected:
  using Form = std::vector<std::pair<std::string, std::string>>;

  // `who` names the class in log lines; with `logFailures`, a failed request's error is logged.
  QuorLoginPirnBase(const char* who, const char* path, bool logFailures);

  // Does nothing while the previous login request is Processing. Otherwise reads the service
  // credentials, then asks `makeForm` for the form fields in order (none when a value they need is
  // missing, which it has logged) and sends the request; a missing host, setting or field ends the
  // login as ConnectionError.
  void SendLogin(const std::function<std::optional<Form>()>& makeForm);

  static bool IsLoggedIn(const QuorPirnServerResponse& res);

 private:
  const char* who_;
  bool logFailures_;
};

}  // namespace vitrina
