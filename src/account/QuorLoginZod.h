#pragma once

#include <optional>
#include <string>
#include <vector>

#include "account/QuorLogin.h"
#include "account/QuorZodLoginServerResponse.h"
#include "account/QuorZodRememberServerResponse.h"

namespace vitrina {

// The Zod account API of the account host, the back-end of the login screen:
//   login:  GET LOGINURL with [SERVICEID] (as given), [MSISDN] and [PASSWORD] (percent-encoded);
//           200 with an array of one or more account records is LoggedIn, 200 with an empty
//           array or a body that is not an array of records IncorrectCredentials, anything
//           else ConnectionError;
//   remind: GET REMEMBERPWURL; 204 is Remembered, {"result_code": "error", "message": "User not
//           found"} (any other status) IncorrectCredentials, anything else ConnectionError.
// Both carry HTTP Basic credentials (account_api_user, account_api_password) with the request
// and the QuorLogin set-up. The addresses are made from the account_host setting when the object
// is made; they are empty when it is absent or not https://, and every request then ends as
// ConnectionError. See QuorLogin for the calling contract. UI thread only.
class QuorLoginZod : public QuorLogin {
 public:
  static constexpr const char* kLoginPath = "/public/zod/api/account/[SERVICEID]?msisdn=[MSISDN]&password=[PASSWORD]";
  static constexpr const char* kRememberPath = "/public/zod/api/account-remind/[SERVICEID]?msisdn=[MSISDN]";

  QuorLoginZod();

  void Login(const std::string& serviceId, const std::string& user, const std::string& pw) override;
  void RememberPw(const std::string& serviceId, const std::string& user) override;

  // The address templates after the account host, placeholders still in.
  const std::string LOGINURL;
  const std::string REMEMBERPWURL;

 private:
  static LoginResponse IsLoggedIn(const std::optional<std::vector<QuorZodLoginServerResponse>>& res);
  static RememberResponse Remembered(const std::optional<QuorZodRememberServerResponse>& res);
  // Basic credentials for `request`; false (with the missing setting logged) when one is absent.
  static bool Authenticate(net::HttpRequest& request);
};

}  // namespace vitrina
