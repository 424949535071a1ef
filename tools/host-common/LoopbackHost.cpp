/*
 * Builds the parts a local host shares and spells its address from the scheme and the port in use.
 */
#include "host-common/LoopbackHost.h"

namespace vitrina::hostcommon {

LoopbackHost::LoopbackHost(HostServer::Routes routes, bool echoLog, std::optional<HostServer::Tls> tls)
    : log_(echoLog), https_(tls.has_value()), server_(std::move(routes), std::move(tls)) {}

// While the host is not running the port is 0, so the address ends in ":0".
std::string LoopbackHost::address() const {
  return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(server_.port());
}

}  // namespace vitrina::hostcommon
