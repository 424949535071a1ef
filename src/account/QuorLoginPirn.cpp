#include "account/QuorLoginPirn.h"

#include "account/PasswordDigest.h"
#include "platform/engine/Log.h"
#include "platform/net/JsonMapping.h"
#include "util/AppSettings.h"

namespace vitrina {

namespace {

constexpr const char* kWho = "QuorLoginPirn";

}  // namespace

QuorLoginPirn::QuorLoginPirn() : LOGINURL(HostAddress(AppSettings::kLoginHost, kPath)) {}

std::optional<std::string> QuorLoginPirn::HashPassword(const std::string& pw) {
  const std::optional<std::string> seed = RequiredSetting(kWho, AppSettings::kLoginHashSeed);
  if (!seed) return std::nullopt;
  return PasswordDigest::SaltedHash(*seed, pw);
}

bool QuorLoginPirn::IsLoggedIn(const QuorPirnServerResponse& res) {
  return res.code == 200 && res.data && res.data->user_id >= 1;
}

void QuorLoginPirn::Login(const std::string& serviceId, const std::string& user, const std::string& pw) {
  if (IsProcessing(loginRequest)) return;
  if (LOGINURL.empty()) {
    ReportHostSetting(kWho, AppSettings::kLoginHost);
    RaiseLater(LoginResponse::ConnectionError);
    return;
  }
  const std::optional<std::string> service_user = RequiredSetting(kWho, AppSettings::kLoginServiceUser);
  const std::optional<std::string> service_password = RequiredSetting(kWho, AppSettings::kLoginServicePassword);
  const std::optional<std::string> hash = HashPassword(pw);
  std::shared_ptr<net::HttpRequest> request =
      NewRequest(kWho, LOGINURL, net::Method::Post, [](net::HttpRequest& done, const net::HttpResponse* response) {
        if (response == nullptr || done.state() != net::RequestState::Finished || response->statusCode() != 200) {
          engine::Log::Error(std::string(kWho) + ": the login request ended " + StateText(done));
          OnLogin.Raise(LoginResponse::ConnectionError);
          return;
        }
        bool logged_in = false;
        try {
          logged_in = IsLoggedIn(net::FromJson<QuorPirnServerResponse>(response->body()));
        } catch (const std::exception&) {
          // An unreadable reply does not sign anyone in.
        }
        OnLogin.Raise(logged_in ? LoginResponse::LoggedIn : LoginResponse::IncorrectCredentials);
      });
  if (request == nullptr || !service_user || !service_password || !hash) {
    RaiseLater(LoginResponse::ConnectionError);
    return;
  }
  request->SetChallengeAuth(*service_user, *service_password);
  request->AddField("login", user);
  request->AddField("password_pirn", *hash);
  request->AddField("service_id", serviceId);
  loginRequest = std::move(request);
  loginRequest->Send();
}

}  // namespace vitrina
