#include "platform/net/NetworkThread.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/ThreadName.h"

namespace vitrina::net {

// thread_ is the last member declared, so the others are already built when Run starts using them.
NetworkThread::NetworkThread(Ended ended) : ended_(std::move(ended)), thread_([this] { Run(); }) {}

NetworkThread::~NetworkThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  curl_multi_wakeup(multi_.get());
  thread_.join();
  // Comes after the join because the loop uses resumes_ as well. Once multi is null, a late call
  // from a sink returns without touching the handle.
  std::lock_guard lock(resumes_->mutex);
  resumes_->multi = nullptr;
}

void NetworkThread::Add(std::unique_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(transfer));
  }
  // A wake-up sent while the loop is not polling makes its next poll return at once, so a request
  // queued just before the sleep is not missed.
  curl_multi_wakeup(multi_.get());
}

void NetworkThread::Abort(std::uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    aborts_.push_back(id);
  }
  curl_multi_wakeup(multi_.get());
}

void NetworkThread::TakeRequests(bool& stop) {
  std::vector<std::unique_ptr<Transfer>> incoming;
  std::vector<std::uint64_t> aborts;
  std::vector<std::uint64_t> resumes;
  {
    std::lock_guard lock(mutex_);
    incoming.swap(incoming_);
    aborts.swap(aborts_);
    stop = stop_;
  }
  {
    std::lock_guard lock(resumes_->mutex);
    resumes.swap(resumes_->ids);
  }
  if (stop) return;
  for (auto& transfer : incoming) Start(std::move(transfer));
  for (const std::uint64_t id : resumes) {
    // A resume may come after its transfer ended; then there is nothing to do.
    const auto it = std::find_if(running_.begin(), running_.end(),
                                 [id](const auto& running) { return running.second->id() == id; });
    if (it == running_.end()) continue;
    Transfer& transfer = *it->second;
    transfer.Resume(std::chrono::steady_clock::now());
    if (ended_by_libcurl_.contains(it->first) && !transfer.holdsBody()) {
      ended_by_libcurl_.erase(it->first);
      End(it->first, transfer.Finish(CURLE_OK));
    }
  }
  for (const std::uint64_t id : aborts) {
    for (const auto& [handle, transfer] : running_) {
      if (transfer->id() != id) continue;
      Transfer::Result aborted;
      aborted.state = RequestState::Aborted;
      aborted.error = "aborted";
      End(handle, std::move(aborted));
      break;
    }
  }
}

void NetworkThread::Start(std::unique_ptr<Transfer> transfer) {
  CURL* handle = transfer->handle();
  const std::uint64_t id = transfer->id();
  if (BodySink* sink = transfer->sink()) {
    sink->Attach([link = std::weak_ptr<Resumes>(resumes_), id] {
      const std::shared_ptr<Resumes> resumes = link.lock();
      if (!resumes) return;
      // Held through the wake-up, so the destructor cannot close the link between the null check
      // and the use of multi.
      std::lock_guard lock(resumes->mutex);
      if (resumes->multi == nullptr) return;
      resumes->ids.push_back(id);
      curl_multi_wakeup(resumes->multi);
    });
  }
  transfer->Start(std::chrono::steady_clock::now());
  if (curl_multi_add_handle(multi_.get(), handle) != CURLM_OK) {
    Transfer::Result failed;
    failed.error = "libcurl could not start the transfer";
    ended_(id, std::move(failed));
    return;
  }
  running_.emplace(handle, std::move(transfer));
}

int NetworkThread::ExpireTransfers() {
  constexpr auto kLongestSleep = std::chrono::milliseconds(1000);
  const auto now = std::chrono::steady_clock::now();
  auto sleep = kLongestSleep;
  // Collected first, because End erases from the map being walked.
  std::vector<CURL*> expired;
  for (const auto& [handle, transfer] : running_) {
    const std::optional<std::chrono::steady_clock::time_point> deadline = transfer->deadline();
    if (!deadline) continue;
    if (*deadline <= now) {
      expired.push_back(handle);
    } else {
      // Rounded up, so the wake-up is not a millisecond early.
      sleep = std::min(sleep, std::chrono::ceil<std::chrono::milliseconds>(*deadline - now));
    }
  }
  for (CURL* handle : expired) End(handle, running_.at(handle)->Expire());
  return static_cast<int>(sleep.count());
}

void NetworkThread::End(CURL* handle, Transfer::Result result) {
  curl_multi_remove_handle(multi_.get(), handle);
  ended_by_libcurl_.erase(handle);
  const auto it = running_.find(handle);
  const std::uint64_t id = it->second->id();
  running_.erase(it);
  ended_(id, std::move(result));
}

void NetworkThread::ReadEndedTransfers() {
  std::vector<Transfer*> retries;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* handle = message->easy_handle;
    const CURLcode code = message->data.result;
    Transfer& transfer = *running_.at(handle);
    curl_multi_remove_handle(multi_.get(), handle);
    if (transfer.PrepareRetry(code)) {
      retries.push_back(&transfer);
      continue;
    }
    if (code == CURLE_OK && transfer.holdsBody()) {
      // Finished once its sink has taken what the decoder holds (TakeRequests).
      ended_by_libcurl_.insert(handle);
      continue;
    }
    Transfer::Result result = transfer.Finish(code);
    const std::uint64_t id = transfer.id();
    running_.erase(handle);
    ended_(id, std::move(result));
  }
  for (Transfer* transfer : retries) {
    transfer->Start(std::chrono::steady_clock::now());
    if (curl_multi_add_handle(multi_.get(), transfer->handle()) != CURLM_OK) {
      Transfer::Result failed;
      failed.error = "libcurl could not restart the transfer";
      const std::uint64_t id = transfer->id();
      running_.erase(transfer->handle());
      ended_(id, std::move(failed));
    }
  }
}

void NetworkThread::Run() {
  engine::ThreadName::Set("vitrina-net");
  bool stop = false;
  while (true) {
    TakeRequests(stop);
    if (stop) break;
    int running = 0;
    curl_multi_perform(multi_.get(), &running);
    ReadEndedTransfers();
    const int sleep_ms = ExpireTransfers();
    curl_multi_poll(multi_.get(), nullptr, 0, sleep_ms, nullptr);
  }
  for (const auto& [handle, transfer] : running_) curl_multi_remove_handle(multi_.get(), handle);
  running_.clear();
  ended_by_libcurl_.clear();
}

}  // namespace vitrina::net
