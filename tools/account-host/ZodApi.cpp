#include "account-host/ZodApi.h"

#include <boost/json.hpp>

#include "host-common/ReplySender.h"

namespace vitrina::accounthost {

ZodApi::ZodApi(const AccountHostSettings& settings, const Accounts& accounts, hostcommon::FaultTable& faults,
               hostcommon::RequestLog& log, const hostcommon::HostServer& server)
    : accounts_(accounts),
      faults_(faults),
      log_(log),
      server_(server),
      auth_("zod", ServiceAuth::Scheme::Basic, settings.apiUser, settings.apiPassword) {}

void ZodApi::Install(httplib::Server& server) {
  for (const std::string path : {kLoginPath, kRemindPath}) {
    server.Get(path + "/([^/]+)", [this, path](const httplib::Request& request, httplib::Response& response) {
      Serve(path, request, response);
    });
  }
}

void ZodApi::Serve(const std::string& path, const httplib::Request& request, httplib::Response& response) {
  const std::string service = request.matches[1];
  const std::optional<hostcommon::Fault> fault = faults_.Take(path, service);
  int status = 200;
  std::string body;
  std::string note;
  if (!auth_.Check(request, response)) {
    status = response.status;
    body = response.body;
    note = " (no valid credentials)";
  } else if (path == kLoginPath) {
    const Account* account = accounts_.Find(request.get_param_value("msisdn"));
    boost::json::array records;
    if (account != nullptr && request.has_param("password") && account->password == request.get_param_value("password")) {
      records.push_back(account->ZodRecord());
    }
    body = boost::json::serialize(records);
  } else if (accounts_.Find(request.get_param_value("msisdn")) != nullptr) {
    status = 204;
  } else {
    status = 404;
    body = R"({"result_code": "error", "message": "User not found"})";
  }
  const std::string outcome = hostcommon::ReplySender::Send(server_, request, response, fault, status, std::move(body));
  std::string line = "GET " + path + "/" + service + " -> " + outcome + note;
  if (fault) line += " [fault " + fault->Describe() + "]";
  log_.Record(path, service, line);
}

}  // namespace vitrina::accounthost
