#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "host-common/HostServer.h"
#include "platform/engine/Runtime.h"
#include "platform/net/HttpClient.h"

namespace vitrina::net {

// A real frame loop on a manual clock, an HTTP client as its service, and a loopback server
// whose routes each test gives. The server is declared first so it outlives the client: the
// client closes its kept-alive connections before the server stops.
class NetTest : public ::testing::Test {
 protected:
  static ClientLimits SmallLimits() {
    ClientLimits limits;
    // Generous: a TLS handshake under the sanitizers on a loaded machine can take a while.
    limits.connectTimeout = std::chrono::seconds(20);
    limits.idleTimeout = std::chrono::seconds(1);
    limits.maxBodyBytes = 4096;
    return limits;
  }

  void Serve(hostcommon::HostServer::Routes routes) {
    server = std::make_unique<hostcommon::HostServer>(std::move(routes));
    server->Start();
  }

  HttpClient& Client(ClientLimits limits = SmallLimits()) {
    client = std::make_shared<HttpClient>(runtime.mainThread(), std::move(limits));
    runtime.SetService(client);
    return *client;
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(server->port()) + path; }

  // Steps frames, sleeping between them until a completion is posted, until `done` holds.
  // Returns the frames stepped.
  int StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int frames = 0;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "still waiting after " << frames << " frames";
        break;
      }
      runtime.mainThread().WaitForPost(std::chrono::milliseconds(20));
      runtime.Step();
      ++frames;
    }
    return frames;
  }

  // Waits, without stepping a frame, until a completion has been posted.
  void WaitForPostedCompletion() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (runtime.mainThread().Pending() == 0 && std::chrono::steady_clock::now() < deadline) {
      runtime.mainThread().WaitForPost(std::chrono::milliseconds(20));
    }
    ASSERT_GT(runtime.mainThread().Pending(), 0u);
  }

  std::unique_ptr<hostcommon::HostServer> server;
  engine::Runtime runtime;
  std::shared_ptr<HttpClient> client;
};

}  // namespace vitrina::net
