#include "platform/net/NetworkThread.h"

namespace vitrina::net {

NetworkThread::NetworkThread(Ended ended) : ended_(std::move(ended)), thread_([this] { Run(); }) {}

NetworkThread::~NetworkThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  curl_multi_wakeup(multi_.get());
  thread_.join();
}

void NetworkThread::Add(std::unique_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(transfer));
  }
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
  {
    std::lock_guard lock(mutex_);
    incoming.swap(incoming_);
    aborts.swap(aborts_);
    stop = stop_;
  }
  if (stop) return;
  for (auto& transfer : incoming) {
    CURL* handle = transfer->handle();
    const std::uint64_t id = transfer->id();
    if (curl_multi_add_handle(multi_.get(), handle) != CURLM_OK) {
      Transfer::Result failed;
      failed.error = "libcurl could not start the transfer";
      ended_(id, std::move(failed));
      continue;
    }
    running_.emplace(handle, std::move(transfer));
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

void NetworkThread::End(CURL* handle, Transfer::Result result) {
  curl_multi_remove_handle(multi_.get(), handle);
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
    Transfer::Result result = transfer.Finish(code);
    const std::uint64_t id = transfer.id();
    running_.erase(handle);
    ended_(id, std::move(result));
  }
  for (Transfer* transfer : retries) {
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
  bool stop = false;
  while (true) {
    TakeRequests(stop);
    if (stop) break;
    int running = 0;
    curl_multi_perform(multi_.get(), &running);
    ReadEndedTransfers();
    curl_multi_poll(multi_.get(), nullptr, 0, 1000, nullptr);
  }
  for (const auto& [handle, transfer] : running_) curl_multi_remove_handle(multi_.get(), handle);
  running_.clear();
}

}  // namespace vitrina::net
