#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "account/LoginResponse.h"
#include "account/RememberResponse.h"
#include "platform/engine/Event.h"
#include "platform/net/HttpRequest.h"

namespace vitrina {

// The contract of every login back-end:
//   1. subscribe to OnLogin (and OnRememberPw) and stay subscribed while waiting;
//   2. Login(serviceId, user, pw) starts one request and returns at once; `user` is the phone
//      number already normalised by PrependPrefix;
//   3. every request started is followed by exactly one OnLogin event, raised from the frame
//      loop on the UI thread (never inside Login), with its outcome;
//   4. while this object's previous login request is Processing (sent, awaiting its answer),
//      Login does nothing and raises nothing; a request completed, failed or only Queued does not
//      block it;
//   5. RememberPw does the same with passwordRequest and OnRememberPw.
// The events are class-level: every subscriber hears the outcome of every back-end's requests.
// Nothing is thrown to the caller. A setting a request needs that is missing ends it as
// ConnectionError, with an error line naming the setting.
//
// Requests are HTTPS only, verified against the system's trust store and the ca_file setting;
// they are marked sensitive, so log lines show their host and path and never the phone number
// or the password they carry.
// UI thread only. Requests go through the runtime's net::HttpClient service and read the
// runtime's AppSettings service.
class QuorLogin {
 public:
  // Connect and overall time-out of every request.
  static constexpr std::chrono::milliseconds kRequestTimeout{8000};

  // Each starts with one subscriber that does nothing; subscribers run in subscription order, a
  // subscriber added twice runs twice, and each raise runs over the subscribers it started with.
  static engine::Event<LoginResponse> OnLogin;
  static engine::Event<RememberResponse> OnRememberPw;

  QuorLogin() = default;
  virtual ~QuorLogin() = default;
  QuorLogin(const QuorLogin&) = delete;
  QuorLogin& operator=(const QuorLogin&) = delete;

  virtual void Login(const std::string& serviceId, const std::string& user, const std::string& pw) = 0;
  // The base version does nothing and raises no event.
  virtual void RememberPw(const std::string& serviceId, const std::string& user);

  // `s` unchanged when it begins with `prefixplus`; otherwise `prefixplus` followed by `s` with a
  // leading `prefixZeros` removed. Characters are compared exactly; nothing else is touched.
  static std::string PrependPrefix(const std::string& s, const std::string& prefixplus, const std::string& prefixZeros);

  // For tests: the connect and overall time-out of the requests this object starts from now on.
  void SetRequestTimeout(std::chrono::milliseconds timeout) { request_timeout_ = timeout; }
  // For tests: the time-out that objects made from now on start with; kRequestTimeout until set.
  static void SetDefaultRequestTimeout(std::chrono::milliseconds timeout) { default_request_timeout_ = timeout; }

  // The current or last requests of this object; null before the first.
  std::shared_ptr<net::HttpRequest> loginRequest;
  std::shared_ptr<net::HttpRequest> passwordRequest;

 protected:
  static bool IsProcessing(const std::shared_ptr<net::HttpRequest>& request);
  // The value of a setting; when it is absent or empty, logs "`who`: the setting "KEY" is missing"
  // as an error and returns none.
  static std::optional<std::string> RequiredSetting(const char* who, const char* key);
  // `path` after the https:// host held by the setting `hostKey`, without logging; empty when the
  // setting is absent or not an https:// address.
  static std::string HostAddress(const char* hostKey, const char* path);
  // Logs why `address` (made by HostAddress from `hostKey`) is empty.
  static void ReportHostSetting(const char* who, const char* hostKey);
  // A request to `url` set up as every login request is: time-outs, automatic retry on, cache off,
  // marked sensitive. Null (and an error logged) when the runtime has no HTTP client.
  std::shared_ptr<net::HttpRequest> NewRequest(const char* who, const std::string& url, net::Method method,
                                               net::HttpRequest::Callback callback) const;
  // Raises the event with the outcome from the frame loop, for a request that could not start.
  static void RaiseLater(LoginResponse response);
  static void RaiseLater(RememberResponse response);
  // "Finished 500", "TimedOut: Operation timed out..." - what a failure line tells of a request.
  static std::string StateText(const net::HttpRequest& request);

 private:
  static std::chrono::milliseconds default_request_timeout_;
  std::chrono::milliseconds request_timeout_ = default_request_timeout_;
};

}  // namespace vitrina
