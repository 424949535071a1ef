#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "NetTestFixture.h"
#include "platform/engine/Log.h"
#include "support/TempDir.h"

namespace vitrina::net {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

void AddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (extension == nullptr) throw std::runtime_error("cannot make a certificate extension");
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

// A self-signed certificate valid for `subjectAltName` (e.g. "IP:127.0.0.1").
Certificate SelfSigned(EVP_PKEY* key, const char* subjectAltName) {
  Certificate certificate(X509_new(), &X509_free);
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
  X509_set_pubkey(certificate.get(), key);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Vitrina test"), -1, -1, 0);
  X509_set_issuer_name(certificate.get(), name);
  AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(certificate.get(), NID_subject_alt_name, subjectAltName);
  if (X509_sign(certificate.get(), key, EVP_sha256()) == 0) throw std::runtime_error("cannot sign the certificate");
  return certificate;
}

void WritePem(X509* certificate, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  PEM_write_X509(file, certificate);
  std::fclose(file);
}

// An HTTPS server on a free loopback port.
class TlsServer {
 public:
  TlsServer(X509* certificate, EVP_PKEY* key) : server_(certificate, key) {
    server_.Get("/", [](const httplib::Request&, httplib::Response& response) { response.set_content("secure", "text/plain"); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TlsServer() {
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(NetTest, CertificatesAndHostNamesAreAlwaysVerified) {
  Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  ASSERT_NE(key, nullptr);
  Certificate for_loopback = SelfSigned(key.get(), "IP:127.0.0.1");
  Certificate for_other_host = SelfSigned(key.get(), "DNS:vitrina.invalid");
  testing::TempDir folder;
  WritePem(for_loopback.get(), folder / "loopback.pem");
  WritePem(for_other_host.get(), folder / "other.pem");
  TlsServer loopback(for_loopback.get(), key.get());
  TlsServer other_host(for_other_host.get(), key.get());

  struct Case {
    const char* name;
    std::string caFile;
    std::string url;
    RequestState state;
    const char* errorFragment;
  };
  const Case cases[] = {
      {"unknown issuer", "", loopback.Url(), RequestState::Error, "certificate"},
      {"trusted through ca_file", folder / "loopback.pem", loopback.Url(), RequestState::Finished, ""},
      {"trusted, but for another host", folder / "other.pem", other_host.Url(), RequestState::Error, "127.0.0.1"},
      {"unreadable ca_file", folder / "missing.pem", loopback.Url(), RequestState::Error, "certificate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    ClientLimits limits = SmallLimits();
    limits.caFile = c.caFile;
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
  client.reset();
  runtime.SetService<HttpClient>(nullptr);
}

}  // namespace
}  // namespace vitrina::net
