#include "support/ClosedPort.h"

#include "content-host/HostServer.h"

namespace vitrina::testing {

int ClosedPort() {
  contenthost::HostServer probe([](httplib::Server&) {});
  probe.Start();
  const int port = probe.port();
  probe.Stop();
  return port;
}

}  // namespace vitrina::testing
