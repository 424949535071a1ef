#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host-common/Fault.h"
#include "host-common/FaultTable.h"
#include "host-common/HostServer.h"
#include "host-common/RequestLog.h"

namespace vitrina::hostcommon {

// What every local host is made of: its loopback server, its faults and its request log, with
// the controls the tests and the host programs use. A host derives from it and installs its
// routes over faults(), log() and server(); it must call Stop() first in its own destructor, so
// that no handler runs while its routes are being destroyed.
// Start, Stop and the accessors may be called from any one thread; handlers run on the server's.
class LoopbackHost {
 public:
  LoopbackHost(const LoopbackHost&) = delete;
  LoopbackHost& operator=(const LoopbackHost&) = delete;

  // See HostServer::Start and Stop.
  void Start(int port = 0) { server_.Start(port); }
  void Stop() { server_.Stop(); }
  int port() const { return server_.port(); }
  // "http://127.0.0.1:PORT", or "https://..." for a host with a certificate: the address the
  // app's settings name.
  std::string address() const;

  // The fault of a path (or of a prefix ending in "*") for one key (a category, a service id)
  // or, with an empty `key`, for all of them.
  void SetFault(const std::string& path, const std::string& key, Fault fault) { faults_.Set(path, key, std::move(fault)); }
  // "PATH[@KEY]=ITEMS", as on the command line. Throws std::invalid_argument.
  void SetFault(std::string_view text) { faults_.SetFromText(text); }
  void ClearFaults() { faults_.Clear(); }

  int RequestCount(const std::string& path) const { return log_.Count(path); }
  int RequestCount(const std::string& path, const std::string& key) const { return log_.Count(path, key); }
  int TotalRequests() const { return log_.Total(); }
  std::vector<std::string> LogLines() const { return log_.Lines(); }
  void ResetCounts() { log_.Reset(); }

 protected:
  // `routes` installs the host's handlers at every Start; HTTPS with `tls`. With `echoLog`, each
  // log line is also written to standard error.
  LoopbackHost(HostServer::Routes routes, bool echoLog, std::optional<HostServer::Tls> tls = std::nullopt);
  ~LoopbackHost() = default;

  FaultTable& faults() { return faults_; }
  RequestLog& log() { return log_; }
  const HostServer& server() const { return server_; }

 private:
  FaultTable faults_;
  RequestLog log_;
  bool https_;
  HostServer server_;
};

}  // namespace vitrina::hostcommon
