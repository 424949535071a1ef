#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/CurlMulti.h"
#include "platform/net/Transfer.h"

namespace vitrina::net {

// The HTTP client's one network thread: runs every transfer on one libcurl multi handle, sleeping
// in curl_multi_poll until a socket is ready, a transfer's overall time-out passes, or Add, Abort,
// a body sink's Resume or the destructor wakes it. Internal to the client.
class NetworkThread {
 public:
  // Called on the network thread, once per transfer that ends (finished, failed or aborted).
  using Ended = std::function<void(std::uint64_t id, Transfer::Result result)>;

  explicit NetworkThread(Ended ended);
  // Stops and joins the thread. Transfers still running end without a call of `ended`.
  ~NetworkThread();
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;

  // Any thread: starts the transfer.
  void Add(std::unique_ptr<Transfer> transfer);
  // Any thread: ends the transfer with the state Aborted, unless it has already ended.
  void Abort(std::uint64_t id);

 private:
  // Where body sinks' Resume calls go, from any thread. A sink may outlive the client, so the
  // destructor closes it (multi null) before the multi handle goes.
  struct Resumes {
    explicit Resumes(CURLM* m) : multi(m) {}
    std::mutex mutex;
    CURLM* multi;
    std::vector<std::uint64_t> ids;
  };

  void Run();
  void TakeRequests(bool& stop);
  void Start(std::unique_ptr<Transfer> transfer);
  void ReadEndedTransfers();
  // Ends the transfers whose overall time-out passed; returns how long poll may sleep.
  int ExpireTransfers();
  void End(CURL* handle, Transfer::Result result);

  Ended ended_;
  CurlMulti multi_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> incoming_;
  std::vector<std::uint64_t> aborts_;
  bool stop_ = false;
  std::shared_ptr<Resumes> resumes_ = std::make_shared<Resumes>(multi_.get());
  std::map<CURL*, std::unique_ptr<Transfer>> running_;  // network thread only
  // Transfers of running_ that libcurl has ended and that wait for their sink (network thread only).
  std::set<CURL*> ended_by_libcurl_;
  std::thread thread_;
};

}  // namespace vitrina::net
