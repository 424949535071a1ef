/*
 * Obtains a port number by starting a server without routes and stopping it again.
 */
#include "support/ClosedPort.h"

#include "host-common/HostServer.h"

namespace vitrina::testing {

int ClosedPort() {
  hostcommon::HostServer probe([](httplib::Server&) {});
  probe.Start();
  const int port = probe.port();
  probe.Stop();
  return port;
}

}  // namespace vitrina::testing
