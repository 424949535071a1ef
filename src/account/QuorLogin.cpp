/*
 * Supplies the shared groundwork for login requests: reading settings, building addresses,
 * preparing HTTP requests and announcing outcomes. HostAddress yields an empty string for an
 * unusable host, and ReportHostSetting logs which cause it was. Outcomes leave through two static
 * events, shared by all instances, which the RaiseLater overloads raise by way of the main
 * thread's queue.
 */
#include "account/QuorLogin.h"

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/net/HttpClient.h"
#include "util/AppSettings.h"

namespace vitrina {

engine::Event<LoginResponse> QuorLogin::OnLogin = engine::Event<LoginResponse>::WithNoOpSubscriber();
engine::Event<RememberResponse> QuorLogin::OnRememberPw = engine::Event<RememberResponse>::WithNoOpSubscriber();
std::chrono::milliseconds QuorLogin::default_request_timeout_ = QuorLogin::kRequestTimeout;

namespace {

// No runtime, no registered AppSettings and an absent key all give nullopt, so callers have one
// case to handle.
std::optional<std::string> Setting(const char* key) {
  engine::Runtime* runtime = engine::Runtime::Current();
  const AppSettings* settings = runtime != nullptr ? runtime->Service<AppSettings>() : nullptr;
  return settings != nullptr ? settings->Get(key) : std::nullopt;
}

template <typename Response>
void PostRaise(engine::Event<Response>& event, Response response) {
  // With no runtime there is no main thread queue to post to, so subscribers run inside this call.
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr) {
    event.Raise(response);
    return;
  }
  // The event is captured by reference and must outlive the posted task. Both callers pass static
  // members; a local event would dangle.
  runtime->mainThread().Post([&event, response] { event.Raise(response); });
}

}  // namespace

void QuorLogin::RememberPw(const std::string&, const std::string&) {}

// With "+34" and "0034", "+34600" stays as it is, while "0034600" and "600" both become "+34600".
std::string QuorLogin::PrependPrefix(const std::string& s, const std::string& prefixplus,
                                     const std::string& prefixZeros) {
  if (s.starts_with(prefixplus)) return s;
  if (s.starts_with(prefixZeros)) return prefixplus + s.substr(prefixZeros.size());
  return prefixplus + s;
}

// A null request counts as not processing, so callers need no check of their own.
bool QuorLogin::IsProcessing(const std::shared_ptr<net::HttpRequest>& request) {
  return request != nullptr && request->state() == net::RequestState::Processing;
}

std::optional<std::string> QuorLogin::RequiredSetting(const char* who, const char* key) {
  std::optional<std::string> value = Setting(key);
  if (!value) engine::Log::Error(std::string(who) + ": the setting \"" + key + "\" is missing");
  return value;
}

std::string QuorLogin::HostAddress(const char* hostKey, const char* path) {
  const std::optional<std::string> host = Setting(hostKey);
  if (!host || !host->starts_with("https://")) return {};
  // Trailing slashes are dropped so that a path starting with "/" joins with exactly one. The path
  // has to bring that slash itself.
  std::string address = *host;
  while (address.ends_with('/')) address.pop_back();
  return address + path;
}

void QuorLogin::ReportHostSetting(const char* who, const char* hostKey) {
  // RequiredSetting logs a missing value itself, so one line is written either way. The scheme is
  // not tested here, so call this only after HostAddress has returned an empty string.
  if (RequiredSetting(who, hostKey)) {
    engine::Log::Error(std::string(who) + ": the setting \"" + hostKey + "\" is not an https:// address");
  }
}

std::shared_ptr<net::HttpRequest> QuorLogin::NewRequest(const char* who, const std::string& url, net::Method method,
                                                        net::HttpRequest::Callback callback) const {
  engine::Runtime* runtime = engine::Runtime::Current();
  net::HttpClient* client = runtime != nullptr ? runtime->Service<net::HttpClient>() : nullptr;
  // Callers must expect null here and must not use the result unchecked.
  if (client == nullptr) {
    engine::Log::Error(std::string(who) + ": no HTTP client is registered");
    return nullptr;
  }
  std::shared_ptr<net::HttpRequest> request = client->Create(url, method, std::move(callback));
  request->SetSensitive(true);
  request->SetConnectTimeout(request_timeout_);
  request->SetTimeout(request_timeout_);
  request->SetAutomaticRetry(true);
  request->SetCacheEnabled(false);
  return request;
}

// The response type selects the event: this overload serves logins, the next one password
// reminders.
void QuorLogin::RaiseLater(LoginResponse response) { PostRaise(OnLogin, response); }

void QuorLogin::RaiseLater(RememberResponse response) { PostRaise(OnRememberPw, response); }

std::string QuorLogin::StateText(const net::HttpRequest& request) {
  std::string text(net::ToString(request.state()));
  // A response takes precedence: its status code is added and any error text is left out.
  if (const net::HttpResponse* response = request.response()) {
    text += " " + std::to_string(response->statusCode());
  } else if (!request.error().empty()) {
    text += ": " + request.error();
  }
  return text;
}

}  // namespace vitrina
