/*
 * Serves the account lookup and the reminder as GET routes, both answered from the shared
 * accounts. ServiceRequests checks the API credentials before Answer sees the query.
 */
#include "account-host/ZodApi.h"

#include <boost/json.hpp>

namespace vitrina::accounthost {

ZodApi::ZodApi(const AccountHostSettings& settings, const Accounts& accounts, hostcommon::FaultTable& faults,
               hostcommon::RequestLog& log, const hostcommon::HostServer& server)
    : accounts_(accounts),
      requests_("zod", ServiceAuth::Scheme::Basic, settings.apiUser, settings.apiPassword, faults, log, server) {}

void ZodApi::Install(httplib::Server& server) {
  for (const std::string path : {kLoginPath, kRemindPath}) {
    // The group takes one non-empty path segment as the service id: kLoginPath followed by "/7"
    // gives "7". The slash before it keeps the account route from matching account-remind.
    server.Get(path + "/([^/]+)", [this, path](const httplib::Request& request, httplib::Response& response) {
      const std::string service = request.matches[1];
      requests_.Serve(path, service, "GET " + path + "/" + service, request, response,
                      [&] { return Answer(path, request); });
    });
  }
}

ServiceRequests::Reply ZodApi::Answer(const std::string& path, const httplib::Request& request) const {
  const Account* account = accounts_.Find(request.get_param_value("msisdn"));
  if (path == kLoginPath) {
    boost::json::array records;
    // has_param keeps a request without a password from matching an account whose password is
    // empty. An unknown number and a wrong password both give [].
    if (account != nullptr && request.has_param("password") && account->password == request.get_param_value("password")) {
      records.push_back(account->ZodRecord());
    }
    return {200, boost::json::serialize(records)};
  }
  if (account != nullptr) return {204, ""};
  return {404, R"({"result_code": "error", "message": "User not found"})"};
}

}  // namespace vitrina::accounthost
