/*
 * Answers two form logins by looking the number up in the accounts and, for one of them, comparing
 * a salted password hash. Install registers a handler per path, which hands the request to
 * ServiceRequests; that calls back into Answer once the platform's own credentials have passed.
 * Login results travel in the JSON "code", while Answer's HTTP status stays 200.
 */
#include "account-host/LoginPlatform.h"

#include <boost/json.hpp>

#include "account-host/Digests.h"

namespace vitrina::accounthost {

namespace {

std::string Refusal(int code, const char* message) {
  boost::json::object reply;
  reply["code"] = code;
  reply["error"] = 1;
  reply["message"] = message;
  return boost::json::serialize(reply);
}

// Each success makes a new ticket of "ticket-" and 16 hex digits; it is not stored here.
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

// Settings and accounts are held by reference and must outlive this object. The user and password
// are handed on here, whereas the hash seed is read again at each login.
LoginPlatform::LoginPlatform(const AccountHostSettings& settings, const Accounts& accounts,
                             hostcommon::FaultTable& faults, hostcommon::RequestLog& log,
                             const hostcommon::HostServer& server)
    : settings_(settings),
      accounts_(accounts),
      requests_("login", settings.digest ? ServiceAuth::Scheme::Digest : ServiceAuth::Scheme::Basic, settings.loginUser,
                settings.loginPassword, faults, log, server) {}

void LoginPlatform::Install(httplib::Server& server) {
  for (const std::string path : {kPirnPath, kMsisdnPath}) {
    // The path is captured by value because the loop variable is gone when a request arrives. The
    // inner lambda may capture by reference, as Serve calls it before returning.
    server.Post(path, [this, path](const httplib::Request& request, httplib::Response& response) {
      const std::string service = request.get_param_value("service_id");
      std::string title = "POST " + path;
      if (!service.empty()) title += " service_id=" + service;
      requests_.Serve(path, service, title, request, response, [&] { return Answer(path, request); });
    });
  }
}

ServiceRequests::Reply LoginPlatform::Answer(const std::string& path, const httplib::Request& request) const {
  if (path == kPirnPath) {
    if (!request.has_param("login") || !request.has_param("password_pirn") || !request.has_param("service_id")) {
      return {200, Refusal(400, "login, password_pirn and service_id are required")};
    }
    const Account* account = accounts_.Find(request.get_param_value("login"));
    // The order matters: the account is checked before its password is read, and an empty seed is
    // refused before hashing. Every failure gets the same message, whichever test failed.
    const bool matches = account != nullptr && !settings_.hashSeed.empty() &&
                         Digests::Same(request.get_param_value("password_pirn"),
                                       Digests::PasswordHash(settings_.hashSeed, account->password));
    return {200, matches ? Success(*account) : Refusal(401, "invalid credentials")};
  }
  if (!request.has_param("msisdn") || !request.has_param("service_id")) {
    return {200, Refusal(400, "msisdn and service_id are required")};
  }
  const Account* account = accounts_.Find(request.get_param_value("msisdn"));
  return {200, account != nullptr ? Success(*account) : Refusal(401, "unknown number")};
}

}  // namespace vitrina::accounthost
