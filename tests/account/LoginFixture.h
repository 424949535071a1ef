#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "account-host/AccountHost.h"
#include "account-host/Digests.h"
#include "account/QuorLogin.h"
#include "host-common/HostServer.h"
#include "host-common/TestCa.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlEncoding.h"
#include "support/FileContents.h"
#include "support/TempDir.h"
#include "util/AppSettings.h"

namespace vitrina {

inline void PrintTo(LoginResponse response, std::ostream* out) { *out << ToString(response); }
inline void PrintTo(RememberResponse response, std::ostream* out) { *out << ToString(response); }

}  // namespace vitrina

namespace vitrina::testing {

// The login back-ends against real HTTPS servers on loopback, under a test CA the client trusts
// through ca_file: the account host with one account, or a scripted server that answers what a
// test sets and keeps what it received. Every outcome raised on QuorLogin's events is recorded.
// At the end of every test, no log line (the app's or the host's) and no file in the test's
// folder holds a secret of the test, raw or percent-encoded.
class LoginTest : public ::testing::Test {
 protected:
  static constexpr const char* kPhone = "+34600111222";
  static constexpr const char* kPassword = "Pa&ss#w=rd \xC3\xA9";  // "&", "#", "=", a space, "é"
  static constexpr const char* kApiPassword = "Zq7Lm2Vx9Rt4Kp8W";
  static constexpr const char* kServicePassword = "Sv3!pw#8";
  static constexpr const char* kHashSeed = "Seed12abCD34";
  static constexpr const char* kServiceId = "110";

  // What the scripted server received last.
  struct Received {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> params;
    std::string authorization;
    std::string cacheControl;
    int count = 0;
  };

  LoginTest() {
    ca.WriteCertificate(dir / "ca.pem");
    ca.WriteServer(dir / "server.pem", dir / "server.key", "IP:127.0.0.1,DNS:localhost");
    // TLS under the sanitizers' slow stack unwinding on a loaded machine can take seconds; the
    // time-out itself is tested with a short one.
    QuorLogin::SetDefaultRequestTimeout(std::chrono::seconds(120));
    login_token = QuorLogin::OnLogin.Subscribe([this](LoginResponse r) { logins.push_back(r); }, this);
    remind_token = QuorLogin::OnRememberPw.Subscribe([this](RememberResponse r) { reminds.push_back(r); }, this);
  }

  ~LoginTest() override {
    QuorLogin::OnLogin.Unsubscribe(login_token);
    QuorLogin::OnRememberPw.Unsubscribe(remind_token);
    QuorLogin::SetDefaultRequestTimeout(QuorLogin::kRequestTimeout);
  }

  void TearDown() override { SweepForSecrets(); }

  // Starts the account host (Basic, or Digest for the login platform) with the account
  // kPhone/kPassword, and points every host setting at it.
  accounthost::AccountHost& StartHost(bool digest = false) {
    accounthost::AccountHostSettings settings;
    settings.apiPassword = kApiPassword;
    settings.loginPassword = kServicePassword;
    settings.hashSeed = kHashSeed;
    settings.digest = digest;
    settings.certificateFile = dir / "server.pem";
    settings.keyFile = dir / "server.key";
    boost::json::array accounts;
    accounts.push_back({{"msisdn", kPhone}, {"password", kPassword}, {"user_id", 42}});
    host = std::make_unique<accounthost::AccountHost>(
        settings, accounthost::Accounts::Parse(boost::json::serialize(accounts), "test accounts"));
    host->Start();
    UseSettings(host->address());
    return *host;
  }

  // Starts the scripted server: every GET or POST answers `status` with `body`.
  void StartScripted(const std::string& certificate = "server") {
    scripted = std::make_unique<hostcommon::HostServer>(
        [this](httplib::Server& server) {
          const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            received.method = request.method;
            received.path = request.path;
            received.params.clear();
            for (const auto& [key, value] : request.params) received.params.emplace(key, value);
            received.authorization = request.get_header_value("Authorization");
            received.cacheControl = request.get_header_value("Cache-Control");
            ++received.count;
            response.status = reply_status;
            response.set_content(reply_body, "application/json");
          };
          server.Get(".*", handler);
          server.Post(".*", handler);
        },
        hostcommon::HostServer::Tls{dir / (certificate + ".pem"), dir / (certificate + ".key")});
    scripted->Start();
    UseSettings("https://127.0.0.1:" + std::to_string(scripted->port()));
  }

  void Reply(int status, std::string body) {
    std::lock_guard lock(mutex);
    reply_status = status;
    reply_body = std::move(body);
  }

  Received LastReceived() {
    std::lock_guard lock(mutex);
    return received;
  }

  // The app's settings with both hosts at `address` and every secret set; then the HTTP client.
  void UseSettings(const std::string& address, const std::map<std::string, std::string>& changes = {}) {
    auto settings = std::make_shared<AppSettings>();
    settings->Set(AppSettings::kAccountHost, address);
    settings->Set(AppSettings::kAccountApiPassword, kApiPassword);
    settings->Set(AppSettings::kLoginHost, address);
    settings->Set(AppSettings::kLoginServicePassword, kServicePassword);
    settings->Set(AppSettings::kLoginHashSeed, kHashSeed);
    for (const auto& [key, value] : changes) settings->Set(key, value);
    runtime.SetService(settings);
    net::ClientLimits limits;
    limits.caFile = (dir / "ca.pem").string();
    runtime.SetService<net::HttpClient>(nullptr);
    runtime.SetService(std::make_shared<net::HttpClient>(runtime.mainThread(), limits));
  }

  // Steps frames until `done` holds; false after `limit`.
  bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(150)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      runtime.mainThread().WaitForPost(std::chrono::milliseconds(20));
      runtime.Step();
    }
    return true;
  }

  // Steps frames for `duration`, for checking that nothing more arrives.
  void StepFor(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < deadline) {
      runtime.mainThread().WaitForPost(std::chrono::milliseconds(20));
      runtime.Step();
    }
  }

  void SweepForSecrets() {
    const std::string basic_credentials = "pirnsmcm:" + std::string(kApiPassword);
    std::vector<std::string> secrets = {kPhone, "600111222", kPassword, kApiPassword, kServicePassword, kHashSeed};
    for (const char* raw : {kPhone, kPassword, kServicePassword}) secrets.push_back(net::PercentEncode(raw));
    secrets.push_back(accounthost::Digests::Base64(basic_credentials));
    secrets.push_back(accounthost::Digests::PasswordHash(kHashSeed, kPassword));
    std::vector<std::string> lines = log.Texts();
    if (host) {
      for (const std::string& line : host->LogLines()) lines.push_back(line);
    }
    for (const std::string& secret : secrets) {
      for (const std::string& line : lines) EXPECT_EQ(line.find(secret), std::string::npos) << line;
      for (const auto& file : FilesContaining(dir.path(), secret)) ADD_FAILURE() << file << " holds a secret";
    }
  }

  TempDir dir;
  hostcommon::TestCa ca;
  std::unique_ptr<accounthost::AccountHost> host;
  std::unique_ptr<hostcommon::HostServer> scripted;
  std::mutex mutex;
  Received received;
  int reply_status = 200;
  std::string reply_body;
  engine::LogCapture log;
  // Declared after the servers: the client closes its connections before they stop.
  engine::Runtime runtime;
  std::vector<LoginResponse> logins;
  std::vector<RememberResponse> reminds;
  engine::Event<LoginResponse>::Token login_token = 0;
  engine::Event<RememberResponse>::Token remind_token = 0;
};

}  // namespace vitrina::testing
