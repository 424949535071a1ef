#include "platform/net/HttpClient.h"

#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/UiThread.h"

namespace vitrina::net {

namespace {

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream text;
  text << file.rdbuf();
  out = text.str();
  return static_cast<bool>(file) || file.eof();
}

// libcurl's folder of the system's certificates (hashed names, read one certificate at a time as
// a handshake needs it); empty when it has none.
std::string SystemCertificateFolder() {
  // No transfer is made with this handle; it is only asked for libcurl's default, which is copied
  // before the handle is freed.
  CurlEasy probe;
  char* folder = nullptr;
  if (curl_easy_getinfo(probe.get(), CURLINFO_CAPATH, &folder) != CURLE_OK || folder == nullptr) return {};
  return folder;
}

// The extra file, preceded by the system's certificate bundle when `with_system_bundle`; empty
// when the extra file cannot be read.
std::string TrustedCertificates(const std::string& extra_file, bool with_system_bundle) {
  std::string extra;
  if (!ReadFile(extra_file, extra) || extra.empty()) {
    engine::Log::Error("HTTP: cannot read the ca_file " + extra_file + "; only the system's certificates are trusted");
    return {};
  }
  if (!with_system_bundle) return extra;
  std::string bundle;
  CurlEasy probe;
  char* system_file = nullptr;
  if (curl_easy_getinfo(probe.get(), CURLINFO_CAINFO, &system_file) == CURLE_OK && system_file != nullptr) {
    // When the bundle cannot be read it stays empty and the extra file is returned alone.
    ReadFile(system_file, bundle);
  }
  // Without this line break, the last line of the bundle and the first of the extra file would run
  // together.
  if (!bundle.empty() && bundle.back() != '\n') bundle.push_back('\n');
  return bundle + extra;
}

// Builds the log line of a completion. A reply with status 200 and 512 body bytes adds " 200 (512
// bytes)", a failure adds ": " and its reason, and one retry adds ", after 1 retry".
std::string Describe(const HttpRequest& request) {
  std::string text = "HTTP ";
  text.append(ToString(request.method()));
  text.push_back(' ');
  text.append(request.loggedUrl());
  text.append(" -> ");
  text.append(ToString(request.state()));
  if (const HttpResponse* response = request.response()) {
    text.push_back(' ');
    text.append(std::to_string(response->statusCode()));
    text.append(" (");
    text.append(std::to_string(response->bodyBytes()));
    text.append(" bytes)");
  } else if (!request.error().empty()) {
    text.append(": ");
    text.append(request.error());
  }
  if (request.retries() > 0) {
    text.append(", after ");
    text.append(std::to_string(request.retries()));
    text.append(" retry");
  }
  return text;
}

}  // namespace

HttpClient::HttpClient(engine::MainThreadQueue& queue, ClientLimits limits)
    : queue_(queue), limits_(std::move(limits)), self_(std::make_shared<HttpClient*>(this)) {
  network_ = std::make_unique<NetworkThread>(
      [this](std::uint64_t id, Transfer::Result result) { Post(id, std::move(result)); });
  system_ca_folder_ = SystemCertificateFolder();
  // When there is a system folder, each transfer gets it beside the bundle, so the bundle needs
  // only the extra file; when there is none, the system's bundle file is merged in.
  if (!limits_.caFile.empty()) ca_bundle_ = TrustedCertificates(limits_.caFile, system_ca_folder_.empty());
}

HttpClient::~HttpClient() {
  // The thread ends first, so that no result can call Post while the members go away.
  network_.reset();
  for (auto& [id, request] : in_flight_) {
    request->state_ = RequestState::Aborted;
    request->error_ = "the HTTP client shut down";
  }
  in_flight_.clear();
}

std::shared_ptr<HttpRequest> HttpClient::Create(std::string url, Method method, HttpRequest::Callback callback) {
  engine::UiThread::Check("HttpClient::Create");
  return std::shared_ptr<HttpRequest>(new HttpRequest(self_, std::move(url), method, std::move(callback)));
}

void HttpClient::Submit(const std::shared_ptr<HttpRequest>& request) {
  // Each Send takes a new id, even for the same request, so a result can only match the Send it
  // belongs to. The first id is 1, and sentCount() reads this counter.
  const std::uint64_t id = ++last_id_;
  request->state_ = RequestState::Processing;
  request->response_.reset();
  request->error_.clear();
  request->abort_requested_ = false;
  request->retries_ = 0;
  request->transfer_id_ = id;
  // Filed before the transfer is handed over, because Deliver drops a result whose id is not in
  // the map.
  in_flight_[id] = request;
  try {
    network_->Add(std::make_unique<Transfer>(id, request->options_, limits_, ca_bundle_, system_ca_folder_));
  } catch (const std::exception& failure) {
    // A transfer that could not be made takes the same way back as a network result, so the
    // callback runs later from the queue and not inside Send.
    Transfer::Result failed;
    failed.error = failure.what();
    Post(id, std::move(failed));
  }
}

void HttpClient::Abort(const HttpRequest& request) { network_->Abort(request.transfer_id_); }

void HttpClient::Post(std::uint64_t id, Transfer::Result result) {
  // Held by a shared_ptr so that the queued function can be copied without copying the body.
  auto shared = std::make_shared<Transfer::Result>(std::move(result));
  queue_.Post([link = std::weak_ptr<HttpClient*>(self_), id, shared] {
    if (const std::shared_ptr<HttpClient*> client = link.lock()) (*client)->Deliver(id, std::move(*shared));
  });
}

void HttpClient::Deliver(std::uint64_t id, Transfer::Result result) {
  const auto it = in_flight_.find(id);
  if (it == in_flight_.end()) return;
  const std::shared_ptr<HttpRequest> request = it->second;
  // Taken out before the callback runs, so the callback may Send the same request again under a
  // new id; the local shared_ptr keeps the request alive until this call returns.
  in_flight_.erase(it);
  request->retries_ = result.retries;
  // An abort wins over whatever came back: a complete reply that was already queued when Abort was
  // called is dropped here.
  if (request->abort_requested_) {
    request->state_ = RequestState::Aborted;
    request->error_ = "aborted";
  } else {
    request->state_ = result.state;
    request->error_ = std::move(result.error);
    if (result.state == RequestState::Finished) {
      request->response_ = std::make_unique<HttpResponse>(result.statusCode, std::move(result.body),
                                                          std::move(result.headers), std::move(result.parsed),
                                                          std::move(result.parseError), result.bodyBytes);
    }
  }
  // Logged before the callback, which may send the request again and so clear its response and
  // error.
  engine::Log::Info(Describe(*request));
  if (request->callback_) request->callback_(*request, request->response_.get());
}

}  // namespace vitrina::net
