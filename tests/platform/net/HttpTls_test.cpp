/*
 * Starts HTTPS servers on loopback with different certificates and checks which of them a client
 * accepts for a given CA file. The certificate files are written first, because the servers are
 * created from them. Each case then builds a client with its own caFile and steps the runtime
 * until the request has left Processing.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "NetTestFixture.h"
#include "host-common/HostServer.h"
#include "host-common/TestCa.h"
#include "platform/engine/Log.h"
#include "support/TempDir.h"

namespace vitrina::net {
namespace {

using hostcommon::HostServer;
using hostcommon::TestCa;

// An HTTPS server on a free loopback port with the certificate `name`.pem of `folder`.
std::unique_ptr<HostServer> TlsServer(const testing::TempDir& folder, const std::string& name) {
  // The server is returned already started, so a URL can be built from its port straight away.
  // Both files must exist before the call.
  auto server = std::make_unique<HostServer>(
      [](httplib::Server& s) {
        s.Get("/", [](const httplib::Request&, httplib::Response& response) { response.set_content("secure", "text/plain"); });
      },
      HostServer::Tls{folder / (name + ".pem"), folder / (name + ".key")});
  server->Start();
  return server;
}

std::string HttpsUrl(const HostServer& server) { return "https://127.0.0.1:" + std::to_string(server.port()) + "/"; }

TEST_F(NetTest, CertificatesAndHostNamesAreAlwaysVerified) {
  testing::TempDir folder;
  TestCa ca;
  ca.WriteCertificate(folder / "ca.pem");
  ca.WriteServer(folder / "loopback.pem", folder / "loopback.key", "IP:127.0.0.1");
  // Signed by the same CA but for another name, so only the host check can refuse it.
  ca.WriteServer(folder / "other.pem", folder / "other.key", "DNS:vitrina.invalid");
  // The reverse case: the address is right, but the CA did not sign it.
  TestCa::WriteSelfSigned(folder / "self.pem", folder / "self.key", "IP:127.0.0.1");
  const auto loopback = TlsServer(folder, "loopback");
  const auto other_host = TlsServer(folder, "other");
  const auto self_signed = TlsServer(folder, "self");

  struct Case {
    const char* name;
    std::string caFile;
    std::string url;
    RequestState state;
    const char* errorFragment;
  };
  const Case cases[] = {
      {"unknown issuer", "", HttpsUrl(*loopback), RequestState::Error, "certificate"},
      {"trusted through ca_file", folder / "ca.pem", HttpsUrl(*loopback), RequestState::Finished, ""},
      {"trusted, but for another host", folder / "ca.pem", HttpsUrl(*other_host), RequestState::Error, "127.0.0.1"},
      {"self-signed", folder / "ca.pem", HttpsUrl(*self_signed), RequestState::Error, "certificate"},
      {"unreadable ca_file", folder / "missing.pem", HttpsUrl(*loopback), RequestState::Error, "certificate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    ClientLimits limits = SmallLimits();
    limits.caFile = c.caFile;
    // There is no callback, so the loop below watches the request's state instead.
    auto request = Client(limits).Create(c.url, Method::Get, nullptr);
    request->Send();
    StepUntil([&] { return request->state() != RequestState::Processing; });
    EXPECT_EQ(ToString(request->state()), ToString(c.state));
    EXPECT_NE(request->error().find(c.errorFragment), std::string::npos) << request->error();
    if (c.state == RequestState::Finished) {
      EXPECT_EQ(request->response()->body(), "secure");
    }
    if (std::string(c.name) == "unreadable ca_file") {
      EXPECT_TRUE(log.Contains("cannot read the ca_file", engine::LogLevel::Error));
    }
  }
  // Releases the client while the servers and the certificate folder, which are locals of this
  // test, still exist.
  client.reset();
  runtime.SetService<HttpClient>(nullptr);
}

}  // namespace
}  // namespace vitrina::net
