/*
 * Takes a login from its checks to its outcome event. SendLogin gathers what the request needs;
 * anything lacking ends in RaiseLater, while a sent request has its callback raise OnLogin.
 */
#include "account/QuorLoginPirnBase.h"

#include "platform/engine/Log.h"
#include "platform/net/JsonMapping.h"
#include "util/AppSettings.h"

namespace vitrina {

QuorLoginPirnBase::QuorLoginPirnBase(const char* who, const char* path, bool logFailures)
    : LOGINURL(HostAddress(AppSettings::kLoginHost, path)), who_(who), logFailures_(logFailures) {}

// `code` is the body's own result, apart from the HTTP status that the callback tests first. A
// user_id of 0, the field's default, does not count as an account.
bool QuorLoginPirnBase::IsLoggedIn(const QuorPirnServerResponse& res) { return res.code == 200 && res.data && res.data->user_id >= 1; }

void QuorLoginPirnBase::SendLogin(const std::function<std::optional<Form>()>& makeForm) {
  if (IsProcessing(loginRequest)) return;
  if (LOGINURL.empty()) {
    ReportHostSetting(who_, AppSettings::kLoginHost);
    RaiseLater(LoginResponse::ConnectionError);
    return;
  }
  // Both settings, the form and the request are obtained before any is tested, so one attempt logs
  // each missing setting.
  const std::optional<std::string> service_user = RequiredSetting(who_, AppSettings::kLoginServiceUser);
  const std::optional<std::string> service_password = RequiredSetting(who_, AppSettings::kLoginServicePassword);
  const std::optional<Form> form = makeForm();
  // The lambda copies who_ and logFailures_ instead of capturing `this`, so it does not need this
  // object to exist when the answer comes.
  std::shared_ptr<net::HttpRequest> request = NewRequest(
      who_, LOGINURL, net::Method::Post, [who = who_, logFailures = logFailures_](net::HttpRequest& done, const net::HttpResponse* response) {
        if (response == nullptr || done.state() != net::RequestState::Finished || response->statusCode() != 200) {
          if (logFailures) engine::Log::Error(std::string(who) + ": the login request ended " + StateText(done));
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
  if (request == nullptr || !service_user || !service_password || !form) {
    RaiseLater(LoginResponse::ConnectionError);
    return;
  }
  request->SetChallengeAuth(*service_user, *service_password);
  for (const auto& [name, value] : *form) request->AddField(name, value);
  // The member is replaced only here, so an attempt that stops earlier leaves the previous request
  // in place.
  loginRequest = std::move(request);
  loginRequest->Send();
}

}  // namespace vitrina
