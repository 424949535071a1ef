#pragma once

#include <httplib.h>

#include "account-host/AccountHostSettings.h"
#include "account-host/Accounts.h"
#include "account-host/ServiceRequests.h"
#include "host-common/FaultTable.h"
#include "host-common/HostServer.h"
#include "host-common/RequestLog.h"

namespace vitrina::accounthost {

// The Zod account API, behind HTTP Basic authentication (401 with a challenge otherwise):
//   GET /public/zod/api/account/{serviceId}?msisdn=&password= - 200 with an array of the
//     matching account's record, or an empty array;
//   GET /public/zod/api/account-remind/{serviceId}?msisdn= - 204 for a known number, 404 with
//     {"result_code": "error", "message": "User not found"} otherwise.
// Faults are looked up by kLoginPath or kRemindPath and the service id. Log lines name the path
// and service id only, never the query.
class ZodApi {
 public:
  static constexpr const char* kLoginPath = "/public/zod/api/account";
  static constexpr const char* kRemindPath = "/public/zod/api/account-remind";

  ZodApi(const AccountHostSettings& settings, const Accounts& accounts, hostcommon::FaultTable& faults,
         hostcommon::RequestLog& log, const hostcommon::HostServer& server);

  void Install(httplib::Server& server);

 private:
  ServiceRequests::Reply Answer(const std::string& path, const httplib::Request& request) const;

  const Accounts& accounts_;
  ServiceRequests requests_;
};

}  // namespace vitrina::accounthost
