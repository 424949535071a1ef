#pragma once

#include <httplib.h>

#include "account-host/AccountHostSettings.h"
#include "account-host/Accounts.h"
#include "account-host/ServiceRequests.h"
#include "host-common/FaultTable.h"
#include "host-common/HostServer.h"
#include "host-common/RequestLog.h"

namespace vitrina::accounthost {

// The login platform's two logins, URL-encoded POST forms behind a Basic (or Digest) challenge:
//   POST /login/pirn   login=&password_pirn=&service_id= - the salted hash of the account's
//     password with the host's seed must match;
//   POST /login/msisdn msisdn=&service_id= - a known number is enough.
// Both answer 200 with {"code": 200, "error": 0, "data": {"user_id": N, "userpirn_ticket": T}}
// on success and {"code": 401, "error": 1, "message": ...} (still status 200) otherwise; a form
// without its fields gets "code" 400. Faults are looked up by path and service id. Log lines
// name the path and service id only, never the form.
class LoginPlatform {
 public:
  static constexpr const char* kPirnPath = "/login/pirn";
  static constexpr const char* kMsisdnPath = "/login/msisdn";

  LoginPlatform(const AccountHostSettings& settings, const Accounts& accounts, hostcommon::FaultTable& faults,
                hostcommon::RequestLog& log, const hostcommon::HostServer& server);

  void Install(httplib::Server& server);

 private:
  ServiceRequests::Reply Answer(const std::string& path, const httplib::Request& request) const;

  const AccountHostSettings& settings_;
  const Accounts& accounts_;
  ServiceRequests requests_;
};

}  // namespace vitrina::accounthost
