#pragma once

#include <any>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpResponse.h"
#include "platform/net/RequestState.h"
#include "platform/net/Transfer.h"

namespace vitrina::net {

class HttpClient;

// One HTTP request, made by HttpClient::Create. UI thread only.
// Set it up, then Send(). Its completion callback runs exactly once per Send, on the UI thread,
// from the frame loop's completion phase (never inside Send or Abort, never during another
// callback), with the request and, when a complete reply arrived (state Finished), the response;
// otherwise with a null response and the reason in error(). The request stays alive until its
// callback has run, so a caller need not keep it. The callback must not throw.
// When the client is destroyed first, a pending request ends in the state Aborted and its
// callback never runs.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  using Callback = std::function<void(HttpRequest& request, const HttpResponse* response)>;
  // Runs on the network thread with the body of a complete reply; its result (or what it throws)
  // reaches the callback through HttpResponse::Parsed. It must not touch UI-thread state.
  using BodyParser = std::function<std::any(const std::string& body)>;

  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Set-up, while the request is not Processing; later calls are logged and ignored.
  // A URL-encoded form field of a POST body, in call order. Ignored (and logged) on a GET.
  void AddField(std::string name, std::string value);
  // HTTP Basic credentials sent with the request itself.
  void SetBasicAuth(std::string user, std::string password);
  // Credentials sent only when the server challenges, in the scheme it asks for (Basic or Digest).
  void SetChallengeAuth(std::string user, std::string password);
  // 0 keeps the client's connect time-out.
  void SetConnectTimeout(std::chrono::milliseconds timeout);
  // The whole request, connection included; 0 (the default) sets no overall limit. The time a
  // body sink holds the transfer paused does not count (see BodySink).
  void SetTimeout(std::chrono::milliseconds timeout);
  // The largest reply body this request accepts, in place of the client's maxBodyBytes; a larger
  // one fails (Error) while it is being received. 0 keeps the client's.
  void SetMaxBodyBytes(std::size_t bytes);
  // On by default: a connection failure is tried again up to the client's maxRetries
  // (a GET also when the connection dropped before any reply).
  void SetAutomaticRetry(bool enabled);
  // On by default. The client keeps no cache; off sends "Cache-Control: no-cache" and
  // "Pragma: no-cache" so no cache on the way answers for the server.
  void SetCacheEnabled(bool enabled);
  void SetBodyParser(BodyParser parser);
  // The reply's body goes to `sink` on the network thread as it arrives; the response's body()
  // is then empty (a body parser sees an empty text). The size limit still counts every byte.
  // The sink may pause the transfer while it catches up (see BodySink).
  void SetBodySink(std::shared_ptr<BodySink> sink);
  // Off by default. A sensitive request's address carries what must not be written anywhere
  // (a phone number, a password): every log line about it shows the scheme, host and path only.
  void SetSensitive(bool sensitive);

  // Starts the request (state Processing). Sending a request that is Processing is logged and
  // ignored; a finished request may be sent again. When the client is gone, the state becomes
  // Error, the failure is logged and no callback runs.
  void Send();
  // Ends a Processing request: its completion is delivered with the state Aborted and a null
  // response, even when the reply had already arrived. Does nothing in any other state.
  void Abort();

  RequestState state() const { return state_; }
  // The reply of the last completion when it was Finished; null otherwise.
  const HttpResponse* response() const { return response_.get(); }
  // Why the last completion was not Finished; empty otherwise.
  const std::string& error() const { return error_; }
  const std::string& url() const { return options_.url; }
  Method method() const { return options_.method; }
  // Connection retries the last completion needed.
  int retries() const { return retries_; }
  bool sensitive() const { return sensitive_; }
  // The address as log lines show it: HostAndPath for a sensitive request, RedactUrl otherwise.
  std::string loggedUrl() const;

 private:
  friend class HttpClient;
  HttpRequest(std::weak_ptr<HttpClient*> client, std::string url, Method method, Callback callback);
  bool CanChange(const char* what) const;

  std::weak_ptr<HttpClient*> client_;
  Transfer::Options options_;
  Callback callback_;
  RequestState state_ = RequestState::Queued;
  std::unique_ptr<HttpResponse> response_;
  std::string error_;
  std::uint64_t transfer_id_ = 0;
  bool abort_requested_ = false;
  bool sensitive_ = false;
  int retries_ = 0;
};

}  // namespace vitrina::net
