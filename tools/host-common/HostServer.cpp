/*
 * Runs an httplib server on the loopback address in a background thread and gives handlers ways to
 * delay, stall or cut a reply. `Sleep` and stalled replies wait on `wake_` until `stopping_`,
 * guarded by `mutex_`, is set by `Stop`. `server_`, `thread_` and `port_` are changed without that
 * mutex, so `Start` and `Stop` must not overlap.
 */
#include "host-common/HostServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace vitrina::hostcommon {

namespace {

// A stalled or sleeping reply holds its worker throughout, so this bounds how many can wait at
// once before other requests queue.
constexpr std::size_t kWorkerThreads = 32;

// Gives -1 for a descriptor that is not an IPv4 socket, which lets `Drop` try it on every open
// descriptor.
int PortOf(int fd, bool peer) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  const int result = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                          : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  if (result != 0 || address.sin_family != AF_INET) return -1;
  return ntohs(address.sin_port);
}

}  // namespace

HostServer::HostServer(Routes routes, std::optional<Tls> tls) : routes_(std::move(routes)), tls_(std::move(tls)) {}

HostServer::~HostServer() { Stop(); }

void HostServer::Start(int port) {
  if (server_) throw std::runtime_error("the host is already running");
  // Built in a local, so a throw below leaves `server_` null and `Start` can be called again.
  std::unique_ptr<httplib::Server> server;
  if (tls_) {
    auto secure = std::make_unique<httplib::SSLServer>(tls_->certificateFile.c_str(), tls_->keyFile.c_str());
    if (!secure->is_valid()) {
      throw std::runtime_error("cannot serve HTTPS with " + tls_->certificateFile + " and " + tls_->keyFile);
    }
    server = std::move(secure);
  } else {
    server = std::make_unique<httplib::Server>();
  }
  server->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  // An idle kept-alive connection also occupies a worker, so it is let go after a second.
  server->set_keep_alive_timeout(1);
  server->set_tcp_nodelay(true);
  routes_(*server);
  int bound = port;
  if (port == 0) {
    bound = server->bind_to_any_port("127.0.0.1");
  } else if (!server->bind_to_port("127.0.0.1", port)) {
    bound = -1;
  }
  if (bound <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
  {
    // Cleared before listening begins; after an earlier `Stop` it would still be true and end
    // every wait at once.
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  port_ = bound;
  server_ = std::move(server);
  thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
  // A stop() that comes before the server runs would be lost.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HostServer::Stop() {
  if (!server_) return;
  {
    // Waiting handlers must be woken before the join, since the listening thread ends only once
    // its workers have finished.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  server_->stop();
  thread_.join();
  server_.reset();
  port_ = 0;
}

bool HostServer::Sleep(std::chrono::milliseconds duration) const {
  std::unique_lock lock(mutex_);
  // True when the full duration passed, false when the host began stopping.
  return !wake_.wait_for(lock, duration, [this] { return stopping_; });
}

void HostServer::Stall(httplib::Response& response, std::size_t announcedBytes, std::string sent) const {
  response.set_content_provider(announcedBytes, "application/json",
                                [this, sent = std::move(sent)](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                  // httplib calls this repeatedly with the offset reached. With
                                  // 8000 bytes announced and 1000 in `sent`, offsets below 1000
                                  // write what is left of `sent`; at 1000 it waits for the stop,
                                  // and returning false ends the reply short.
                                  if (offset < sent.size()) {
                                    return sink.write(sent.data() + offset, std::min(length, sent.size() - offset));
                                  }
                                  std::unique_lock lock(mutex_);
                                  wake_.wait(lock, [this] { return stopping_; });
                                  return false;
                                });
}

void HostServer::Drop(const httplib::Request& request) {
  // NOTE: cpp-httplib does not hand its socket to a handler; the connection is found among the
  // process's descriptors by its two ports.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    int fd = -1;
    try {
      fd = std::stoi(entry.path().filename().string());
    } catch (const std::exception&) {
      continue;
    }
    // The local port is shared by all connections to this server, so the peer's port is needed to
    // single one out.
    if (PortOf(fd, false) == request.local_port && PortOf(fd, true) == request.remote_port) {
      // `shutdown` ends the connection but leaves the descriptor open for httplib, which owns it
      // and closes it.
      shutdown(fd, SHUT_RDWR);
      return;
    }
  }
}

}  // namespace vitrina::hostcommon
