#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace vitrina::hostcommon {

// A certificate authority for local test hosts, made fresh (a P-256 key and a self-signed CA
// certificate valid for a year) and never written with its key, so nothing outside the process
// can issue more certificates under it. Throws std::runtime_error when OpenSSL or a file fails.
//
//   TestCa ca;
//   ca.WriteCertificate(dir / "ca.pem");                          // the app trusts it (ca_file)
//   ca.WriteServer(dir / "server.pem", dir / "server.key", "IP:127.0.0.1,DNS:localhost");
class TestCa {
 public:
  TestCa();
  ~TestCa();
  TestCa(const TestCa&) = delete;
  TestCa& operator=(const TestCa&) = delete;

  // The CA's certificate (PEM).
  void WriteCertificate(const std::filesystem::path& file) const;
  // A server certificate issued by this CA for `subjectAltName` ("IP:127.0.0.1,DNS:localhost"),
  // valid from `notBefore` to `notAfter` from now, and its new key (PEM, owner-only).
  void WriteServer(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile,
                   const std::string& subjectAltName, std::chrono::seconds notBefore = std::chrono::seconds(-60),
                   std::chrono::seconds notAfter = std::chrono::hours(24 * 365)) const;
  // A certificate that no CA issued (it signs itself) for `subjectAltName`, and its key.
  static void WriteSelfSigned(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile,
                              const std::string& subjectAltName);

  // `dir`/ca.pem, `dir`/server.pem and `dir`/server.key (for 127.0.0.1 and localhost) of a new
  // CA; creates `dir` when needed.
  static void MakeFolder(const std::filesystem::path& dir);

 private:
  using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
  using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

  Key key_;
  Certificate certificate_;
};

}  // namespace vitrina::hostcommon
