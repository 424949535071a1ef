#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vitrina::hostcommon {

// An HTTP or HTTPS server on 127.0.0.1, serving on its own threads, for the local hosts and for
// tests. Start, Stop and port are for the owner's thread; the handler helpers run on the server's.
class HostServer {
 public:
  // `routes` installs the handlers; it runs at every Start.
  using Routes = std::function<void(httplib::Server&)>;
  // The certificate (PEM, the chain up to but not including the CA) and its key of an HTTPS host.
  struct Tls {
    std::string certificateFile;
    std::string keyFile;
  };

  // HTTP, or HTTPS with `tls`.
  explicit HostServer(Routes routes, std::optional<Tls> tls = std::nullopt);
  // Stops the server.
  ~HostServer();
  HostServer(const HostServer&) = delete;
  HostServer& operator=(const HostServer&) = delete;

  // Listens on `port` (0: a free one) and serves until Stop. Throws std::runtime_error when the
  // port cannot be bound, the certificate or key cannot be used, or the server is already running.
  void Start(int port = 0);
  // Wakes every handler that waits, stops serving and joins the server's threads. Connections
  // that a client keeps open are closed within a second. Harmless when not running.
  void Stop();
  // The port listened on; 0 when not running.
  int port() const { return port_; }

  // Handlers: waits `duration`; false when the server stopped first.
  bool Sleep(std::chrono::milliseconds duration) const;
  // Handlers: the reply sends its status line and headers (announcing `announcedBytes` of body),
  // then the body's first bytes `sent` (of a byte range, those of them in it), then nothing until
  // the server stops.
  void Stall(httplib::Response& response, std::size_t announcedBytes, std::string sent = {}) const;
  // Handlers: closes the request's connection at once with no reply at all.
  static void Drop(const httplib::Request& request);

 private:
  Routes routes_;
  std::optional<Tls> tls_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable wake_;
  bool stopping_ = false;
};

}  // namespace vitrina::hostcommon
