/*
 * Holds one request's options and state, and guards them while a transfer is under way. The
 * setters ask CanChange first, which refuses during Processing; before a Send and after a
 * completion they work. Send hands the request to the client's Submit, which sets Processing, and
 * the client's Deliver later writes the outcome back. The link to the client is weak, so a request
 * can outlive it.
 */
#include "platform/net/HttpRequest.h"

#include "platform/engine/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlRedaction.h"

namespace vitrina::net {

HttpRequest::HttpRequest(std::weak_ptr<HttpClient*> client, std::string url, Method method, Callback callback)
    : client_(std::move(client)), callback_(std::move(callback)) {
  options_.url = std::move(url);
  options_.method = method;
}

bool HttpRequest::CanChange(const char* what) const {
  if (state_ != RequestState::Processing) return true;
  engine::Log::Error(std::string("HTTP: ") + what + " ignored on a request already sent: " + loggedUrl());
  return false;
}

void HttpRequest::AddField(std::string name, std::string value) {
  if (!CanChange("a form field")) return;
  // The method is set once, in the constructor, so a GET request refuses fields for its whole
  // life.
  if (options_.method != Method::Post) {
    engine::Log::Error("HTTP: a form field ignored on a GET request: " + loggedUrl());
    return;
  }
  options_.fields.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::SetBasicAuth(std::string user, std::string password) {
  if (!CanChange("the credentials")) return;
  options_.auth = Transfer::Auth::Basic;
  options_.user = std::move(user);
  options_.password = std::move(password);
}

// Shares the user, password and scheme with SetBasicAuth, so the later of the two calls replaces
// the earlier one.
void HttpRequest::SetChallengeAuth(std::string user, std::string password) {
  if (!CanChange("the credentials")) return;
  options_.auth = Transfer::Auth::Challenge;
  options_.user = std::move(user);
  options_.password = std::move(password);
}

void HttpRequest::SetConnectTimeout(std::chrono::milliseconds timeout) {
  if (CanChange("the connect time-out")) options_.connectTimeout = timeout;
}

void HttpRequest::SetTimeout(std::chrono::milliseconds timeout) {
  if (CanChange("the time-out")) options_.timeout = timeout;
}

void HttpRequest::SetMaxBodyBytes(std::size_t bytes) {
  if (CanChange("the body limit")) options_.maxBodyBytes = bytes;
}

void HttpRequest::SetAutomaticRetry(bool enabled) {
  if (CanChange("the retry switch")) options_.automaticRetry = enabled;
}

void HttpRequest::SetCacheEnabled(bool enabled) {
  if (CanChange("the cache switch")) options_.cacheEnabled = enabled;
}

void HttpRequest::SetBodyParser(BodyParser parser) {
  if (CanChange("the body parser")) options_.parser = std::move(parser);
}

void HttpRequest::SetBodySink(std::shared_ptr<BodySink> sink) {
  if (CanChange("the body sink")) options_.sink = std::move(sink);
}

void HttpRequest::SetSensitive(bool sensitive) {
  if (CanChange("the sensitive mark")) sensitive_ = sensitive;
}

std::string HttpRequest::loggedUrl() const { return sensitive_ ? HostAndPath(options_.url) : RedactUrl(options_.url); }

void HttpRequest::Send() {
  if (state_ == RequestState::Processing) {
    engine::Log::Error("HTTP: a request already sent was sent again: " + loggedUrl());
    return;
  }
  // The locked pointer is empty once the client's self_ is destroyed; the request then ends here,
  // without a callback.
  const std::shared_ptr<HttpClient*> client = client_.lock();
  if (!client) {
    state_ = RequestState::Error;
    error_ = "the HTTP client is gone";
    engine::Log::Error("HTTP: " + error_ + ", not sent: " + loggedUrl());
    return;
  }
  (*client)->Submit(shared_from_this());
}

void HttpRequest::Abort() {
  // The state stays Processing until the completion is delivered, so the flag is what makes a
  // second Abort do nothing.
  if (state_ != RequestState::Processing || abort_requested_) return;
  // Deliver reads this flag, so the request ends as Aborted even if its result is already in the
  // queue and the network thread has nothing left to stop.
  abort_requested_ = true;
  if (const std::shared_ptr<HttpClient*> client = client_.lock()) (*client)->Abort(*this);
}

}  // namespace vitrina::net
