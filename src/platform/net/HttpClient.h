#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/MainThreadQueue.h"
#include "platform/net/ClientLimits.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/NetworkThread.h"

namespace vitrina::net {

// The HTTP client, a runtime service:
//   runtime.SetService(std::make_shared<net::HttpClient>(runtime.mainThread()));
// Transfers run side by side on one network thread; each completion is posted to `queue` and
// runs on the UI thread when the frame loop drains it, one at a time.
// HTTP and HTTPS only; certificates and host names are always verified; redirects are not
// followed (a 3xx reply is delivered as it is); no response cache is kept.
// Log lines about requests show the address through HttpRequest::loggedUrl().
// UI thread only. `queue` must outlive the client (the runtime releases services first).
class HttpClient {
 public:
  // Throws std::runtime_error when libcurl cannot start. An unreadable caFile is logged and
  // leaves the system's certificates as the only trusted ones.
  explicit HttpClient(engine::MainThreadQueue& queue, ClientLimits limits = {});
  // Joins the network thread. Pending requests end in the state Aborted with no callback, and
  // completions already queued do nothing.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // A request in the state Queued; nothing is sent before its Send().
  std::shared_ptr<HttpRequest> Create(std::string url, Method method, HttpRequest::Callback callback);

  const ClientLimits& limits() const { return limits_; }
  // Requests sent whose completion has not run yet.
  std::size_t pendingCount() const { return in_flight_.size(); }
  // Requests sent since the client started (each Send, retries not counted).
  std::size_t sentCount() const { return static_cast<std::size_t>(last_id_); }

 private:
  friend class HttpRequest;
  void Submit(const std::shared_ptr<HttpRequest>& request);
  void Abort(const HttpRequest& request);
  void Post(std::uint64_t id, Transfer::Result result);
  void Deliver(std::uint64_t id, Transfer::Result result);

  engine::MainThreadQueue& queue_;
  ClientLimits limits_;
  std::string ca_bundle_;
  std::string system_ca_folder_;
  std::unordered_map<std::uint64_t, std::shared_ptr<HttpRequest>> in_flight_;
  std::uint64_t last_id_ = 0;
  // Requests and queued completions hold weak copies; they expire with the client.
  std::shared_ptr<HttpClient*> self_;
  std::unique_ptr<NetworkThread> network_;
};

}  // namespace vitrina::net
