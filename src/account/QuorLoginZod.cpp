/*
 * Turns address templates into account API requests, and their replies into login and remind
 * events. Login and RememberPw take the same path: busy check, host check, Fill, NewRequest,
 * Authenticate, then store and send. Failures before sending go through RaiseLater; later outcomes
 * are raised by the request's callback. Each keeps its own request member, so a pending login does
 * not hold up a remind, nor the reverse.
 */
#include "account/QuorLoginZod.h"

#include <utility>

#include "platform/engine/Log.h"
#include "platform/net/JsonHelper.h"
#include "platform/net/UrlEncoding.h"
#include "util/AppSettings.h"

namespace vitrina {

namespace {

constexpr const char* kWho = "QuorLoginZod";

// Replaces every placeholder of `text` in one pass, so a replacement is never read again.
std::string Fill(const std::string& text, const std::vector<std::pair<std::string, std::string>>& values) {
  // At each position the first matching placeholder wins; without a match one character is copied.
  // With "[MSISDN]" standing for "336", "m=[MSISDN]&" copies "m=", appends "336", skips 8
  // characters and copies "&".
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    bool replaced = false;
    for (const auto& [placeholder, value] : values) {
      // Placeholders must not be empty: an empty one would match without moving `at`, and the loop
      // would not end.
      if (text.compare(at, placeholder.size(), placeholder) == 0) {
        out += value;
        at += placeholder.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out.push_back(text[at++]);
  }
  return out;
}

}  // namespace

QuorLoginZod::QuorLoginZod()
    : LOGINURL(HostAddress(AppSettings::kAccountHost, kLoginPath)),
      REMEMBERPWURL(HostAddress(AppSettings::kAccountHost, kRememberPath)) {}

bool QuorLoginZod::Authenticate(net::HttpRequest& request) {
  // Both settings are read before either is tested, so one call logs each that is missing.
  const std::optional<std::string> user = RequiredSetting(kWho, AppSettings::kAccountApiUser);
  const std::optional<std::string> password = RequiredSetting(kWho, AppSettings::kAccountApiPassword);
  if (!user || !password) return false;
  request.SetBasicAuth(*user, *password);
  return true;
}

void QuorLoginZod::Login(const std::string& serviceId, const std::string& user, const std::string& pw) {
  if (IsProcessing(loginRequest)) return;
  if (LOGINURL.empty()) {
    ReportHostSetting(kWho, AppSettings::kAccountHost);
    RaiseLater(LoginResponse::ConnectionError);
    return;
  }
  // The phone number and password are query values, so they are encoded: a raw "&" in a password
  // would otherwise start a new parameter.
  const std::string url = Fill(LOGINURL, {{"[SERVICEID]", serviceId},
                                          {"[MSISDN]", net::PercentEncode(user)},
                                          {"[PASSWORD]", net::PercentEncode(pw)}});
  // The callback captures nothing, so it does not need this object to exist when the answer comes.
  std::shared_ptr<net::HttpRequest> request =
      NewRequest(kWho, url, net::Method::Get, [](net::HttpRequest& done, const net::HttpResponse* response) {
        if (response == nullptr || done.state() != net::RequestState::Finished || response->statusCode() != 200) {
          engine::Log::Error(std::string(kWho) + ": the login request ended " + StateText(done));
          OnLogin.Raise(LoginResponse::ConnectionError);
          return;
        }
        std::optional<std::vector<QuorZodLoginServerResponse>> records;
        try {
          records = net::JsonHelper::GetJsonArray<QuorZodLoginServerResponse>(response->body());
        } catch (const std::exception&) {
          // Not an array of account records: counts as no record. The body may hold the
          // account's password, so nothing of it is logged.
        }
        OnLogin.Raise(IsLoggedIn(records));
      });
  // The null test comes first because Authenticate is given the dereferenced request.
  if (request == nullptr || !Authenticate(*request)) {
    RaiseLater(LoginResponse::ConnectionError);
    return;
  }
  loginRequest = std::move(request);
  loginRequest->Send();
}

void QuorLoginZod::RememberPw(const std::string& serviceId, const std::string& user) {
  if (IsProcessing(passwordRequest)) return;
  if (REMEMBERPWURL.empty()) {
    ReportHostSetting(kWho, AppSettings::kAccountHost);
    RaiseLater(RememberResponse::ConnectionError);
    return;
  }
  const std::string url = Fill(REMEMBERPWURL, {{"[SERVICEID]", serviceId}, {"[MSISDN]", net::PercentEncode(user)}});
  std::shared_ptr<net::HttpRequest> request =
      NewRequest(kWho, url, net::Method::Get, [](net::HttpRequest& done, const net::HttpResponse* response) {
        // The status is not tested here, unlike in Login, because a refusal is recognised by its
        // body whatever status it comes with.
        if (response == nullptr || done.state() != net::RequestState::Finished) {
          engine::Log::Error(std::string(kWho) + ": the remind request ended " + StateText(done));
          OnRememberPw.Raise(RememberResponse::ConnectionError);
          return;
        }
        // A 204 reply has no body, so it is settled before parsing; otherwise `reply` would stay
        // empty and the success would be raised as ConnectionError.
        if (response->statusCode() == 204) {
          OnRememberPw.Raise(RememberResponse::Remembered);
          return;
        }
        std::optional<QuorZodRememberServerResponse> reply;
        try {
          reply = net::FromJson<QuorZodRememberServerResponse>(response->body());
        } catch (const std::exception&) {
          // Not the refusal record: counts as no record.
        }
        OnRememberPw.Raise(Remembered(reply));
      });
  if (request == nullptr || !Authenticate(*request)) {
    RaiseLater(RememberResponse::ConnectionError);
    return;
  }
  // The request is stored only once it is ready to send, so a failed attempt leaves the previous
  // passwordRequest in place.
  passwordRequest = std::move(request);
  passwordRequest->Send();
}

// An unreadable reply (none) and an empty array give the same result, so a subscriber cannot tell
// them apart.
LoginResponse QuorLoginZod::IsLoggedIn(const std::optional<std::vector<QuorZodLoginServerResponse>>& res) {
  return res && !res->empty() ? LoginResponse::LoggedIn : LoginResponse::IncorrectCredentials;
}

// Runs only for replies other than 204, so it has no Remembered result. Both texts must match
// exactly: "user not found" in lower case gives ConnectionError.
RememberResponse QuorLoginZod::Remembered(const std::optional<QuorZodRememberServerResponse>& res) {
  if (res && res->result_code == "error" && res->message == "User not found") {
    return RememberResponse::IncorrectCredentials;
  }
  return RememberResponse::ConnectionError;
}

}  // namespace vitrina
