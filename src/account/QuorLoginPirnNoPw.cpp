#include "account/QuorLoginPirnNoPw.h"

#include "platform/net/JsonMapping.h"
#include "util/AppSettings.h"

namespace vitrina {

namespace {

constexpr const char* kWho = "QuorLoginPirnNoPw";

}  // namespace

QuorLoginPirnNoPw::QuorLoginPirnNoPw() : LOGINURL(HostAddress(AppSettings::kLoginHost, kPath)) {}

bool QuorLoginPirnNoPw::IsLoggedIn(const QuorPirnNoPwServerResponse& res) {
  return res.code == 200 && res.data && res.data->user_id >= 1;
}

void QuorLoginPirnNoPw::Login(const std::string& serviceId, const std::string& user, const std::string&) {
  if (IsProcessing(loginRequest)) return;
  if (LOGINURL.empty()) {
    ReportHostSetting(kWho, AppSettings::kLoginHost);
    RaiseLater(LoginResponse::ConnectionError);
    return;
  }
  const std::optional<std::string> service_user = RequiredSetting(kWho, AppSettings::kLoginServiceUser);
  const std::optional<std::string> service_password = RequiredSetting(kWho, AppSettings::kLoginServicePassword);
  std::shared_ptr<net::HttpRequest> request =
      NewRequest(kWho, LOGINURL, net::Method::Post, [](net::HttpRequest& done, const net::HttpResponse* response) {
        if (response == nullptr || done.state() != net::RequestState::Finished || response->statusCode() != 200) {
          OnLogin.Raise(LoginResponse::ConnectionError);
          return;
        }
        bool logged_in = false;
        try {
          logged_in = IsLoggedIn(net::FromJson<QuorPirnNoPwServerResponse>(response->body()));
        } catch (const std::exception&) {
          // An unreadable reply does not sign anyone in.
        }
        OnLogin.Raise(logged_in ? LoginResponse::LoggedIn : LoginResponse::IncorrectCredentials);
      });
  if (request == nullptr || !service_user || !service_password) {
    RaiseLater(LoginResponse::ConnectionError);
    return;
  }
  request->SetChallengeAuth(*service_user, *service_password);
  request->AddField("msisdn", user);
  request->AddField("service_id", serviceId);
  loginRequest = std::move(request);
  loginRequest->Send();
}

}  // namespace vitrina
