#include "account-host/LoginPlatform.h"

#include <boost/json.hpp>

#include "account-host/Digests.h"
#include "host-common/ReplySender.h"

namespace vitrina::accounthost {

namespace {

std::string Refusal(int code, const char* message) {
  boost::json::object reply;
  reply["code"] = code;
  reply["error"] = 1;
  reply["message"] = message;
  return boost::json::serialize(reply);
}

std::string Success(const Account& account) {
  boost::json::object data;
  data["user_id"] = account.userId;
  data["userpirn_ticket"] = "ticket-" + Digests::RandomHex(8);
  boost::json::object reply;
  reply["code"] = 200;
  reply["error"] = 0;
  reply["data"] = std::move(data);
  return boost::json::serialize(reply);
}

}  // namespace

LoginPlatform::LoginPlatform(const AccountHostSettings& settings, const Accounts& accounts,
                             hostcommon::FaultTable& faults, hostcommon::RequestLog& log,
                             const hostcommon::HostServer& server)
    : settings_(settings),
      accounts_(accounts),
      faults_(faults),
      log_(log),
      server_(server),
      auth_("login", settings.digest ? ServiceAuth::Scheme::Digest : ServiceAuth::Scheme::Basic, settings.loginUser,
            settings.loginPassword) {}

void LoginPlatform::Install(httplib::Server& server) {
  for (const std::string path : {kPirnPath, kMsisdnPath}) {
    server.Post(path, [this, path](const httplib::Request& request, httplib::Response& response) {
      Serve(path, request, response);
    });
  }
}

void LoginPlatform::Serve(const std::string& path, const httplib::Request& request, httplib::Response& response) {
  const std::string service = request.get_param_value("service_id");
  const std::optional<hostcommon::Fault> fault = faults_.Take(path, service);
  int status = 200;
  std::string body;
  std::string note;
  if (!auth_.Check(request, response)) {
    status = response.status;
    body = response.body;
    note = " (no valid credentials)";
  } else if (path == kPirnPath) {
    if (!request.has_param("login") || !request.has_param("password_pirn") || !request.has_param("service_id")) {
      body = Refusal(400, "login, password_pirn and service_id are required");
    } else {
      const Account* account = accounts_.Find(request.get_param_value("login"));
      const bool matches = account != nullptr && !settings_.hashSeed.empty() &&
                           Digests::Same(request.get_param_value("password_pirn"),
                                         Digests::PasswordHash(settings_.hashSeed, account->password));
      body = matches ? Success(*account) : Refusal(401, "invalid credentials");
    }
  } else if (!request.has_param("msisdn") || !request.has_param("service_id")) {
    body = Refusal(400, "msisdn and service_id are required");
  } else {
    const Account* account = accounts_.Find(request.get_param_value("msisdn"));
    body = account != nullptr ? Success(*account) : Refusal(401, "unknown number");
  }
  const std::string outcome = hostcommon::ReplySender::Send(server_, request, response, fault, status, std::move(body));
  std::string line = "POST " + path;
  if (!service.empty()) line += " service_id=" + service;
  line += " -> " + outcome + note;
  if (fault) line += " [fault " + fault->Describe() + "]";
  log_.Record(path, service, line);
}

}  // namespace vitrina::accounthost
