/*
 * Makes X.509 certificates with OpenSSL for HTTPS hosts under test and writes them as PEM files.
 * Make builds and signs them all: a CA that signs itself and stays in memory with its key, host
 * certificates signed by that CA, and self-signed ones outside it. Each host certificate gets a
 * new key. MakeFolder runs the steps in order and leaves the CA's certificate, a server
 * certificate and the server's key in one folder; it does not write the CA's key, so that CA signs
 * nothing more once it returns.
 */
#include "host-common/TestCa.h"

#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>

namespace vitrina::hostcommon {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

Key NewKey() {
  Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  if (!key) throw std::runtime_error("cannot make a key");
  return key;
}

// The context gives OpenSSL the two certificates that some values are computed from: "hash" is
// worked out from the subject's public key, so the key must be set before this is called.
void AddExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  if (extension == nullptr) throw std::runtime_error("cannot make the certificate extension " + value);
  X509_add_ext(certificate, extension, -1);
  // X509_add_ext stores a copy, so the extension made here is still this function's to free.
  X509_EXTENSION_free(extension);
}

// A certificate for `key` named `commonName`, signed by `issuerKey` under `issuer` (itself when
// `issuer` is null).
Certificate Make(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool ca,
                 const std::string& subjectAltName, std::chrono::seconds notBefore, std::chrono::seconds notAfter) {
  Certificate certificate(X509_new(), &X509_free);
  if (!certificate) throw std::runtime_error("cannot make a certificate");
  // Versions are numbered from 0, so 2 means version 3, the one that has extensions.
  X509_set_version(certificate.get(), 2);
  unsigned char serial[8];
  RAND_bytes(serial, sizeof serial);
  // Joins the eight random bytes, high byte first. The mask clears the top bit (0xFF becomes
  // 0x7F), which keeps the serial below 2^63.
  ASN1_INTEGER_set_uint64(X509_get_serialNumber(certificate.get()),
                          (static_cast<std::uint64_t>(serial[0] & 0x7F) << 56) | (std::uint64_t{serial[1]} << 48) |
                              (std::uint64_t{serial[2]} << 40) | (std::uint64_t{serial[3]} << 32) |
                              (std::uint64_t{serial[4]} << 24) | (std::uint64_t{serial[5]} << 16) |
                              (std::uint64_t{serial[6]} << 8) | serial[7]);
  // Both times are offsets in seconds from now: -60 means valid since a minute ago, and a negative
  // `notAfter` makes a certificate that has already expired.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), static_cast<long>(notBefore.count()));
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), static_cast<long>(notAfter.count()));
  X509_set_pubkey(certificate.get(), key);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // A self-signed certificate is its own issuer, so its subject name has to be filled in before it
  // is copied as the issuer's name.
  X509* signer = issuer != nullptr ? issuer : certificate.get();
  X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer));
  // "critical" makes a verifier that does not know the extension reject the certificate instead of
  // ignoring it.
  AddExtension(certificate.get(), signer, NID_basic_constraints, ca ? "critical,CA:TRUE" : "critical,CA:FALSE");
  AddExtension(certificate.get(), signer, NID_key_usage,
               ca ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
  AddExtension(certificate.get(), signer, NID_subject_key_identifier, "hash");
  if (!subjectAltName.empty()) AddExtension(certificate.get(), signer, NID_subject_alt_name, subjectAltName);
  // Comes last because the signature covers everything set above; a later change would make it
  // invalid.
  if (X509_sign(certificate.get(), issuerKey, EVP_sha256()) == 0) throw std::runtime_error("cannot sign a certificate");
  return certificate;
}

FILE* Open(const std::filesystem::path& file, bool secret) {
  FILE* out = std::fopen(file.c_str(), "w");
  if (out == nullptr) throw std::runtime_error("cannot write " + file.string());
  if (secret) ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
  return out;
}

void WriteCertificateFile(X509* certificate, const std::filesystem::path& file) {
  FILE* out = Open(file, false);
  const bool ok = PEM_write_X509(out, certificate) == 1;
  // fclose is tested first so that the file is closed even when the writing failed. It also
  // flushes, so a full disk may show only here.
  if (std::fclose(out) != 0 || !ok) throw std::runtime_error("cannot write " + file.string());
}

void WriteKeyFile(EVP_PKEY* key, const std::filesystem::path& file) {
  FILE* out = Open(file, true);
  // No cipher and no passphrase are given, so the key is written unencrypted and a server can load
  // it without asking for one.
  const bool ok = PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  if (std::fclose(out) != 0 || !ok) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

TestCa::TestCa() : key_(NewKey()), certificate_(nullptr, &X509_free) {
  // No issuer is given and the CA's own key signs. The start a minute back allows for small clock
  // differences; the end is 365 days ahead.
  certificate_ = Make(key_.get(), "Vitrina test CA", nullptr, key_.get(), true, "", std::chrono::seconds(-60),
                      std::chrono::hours(24 * 365));
}

TestCa::~TestCa() = default;

void TestCa::WriteCertificate(const std::filesystem::path& file) const { WriteCertificateFile(certificate_.get(), file); }

void TestCa::WriteServer(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile,
                         const std::string& subjectAltName, std::chrono::seconds notBefore,
                         std::chrono::seconds notAfter) const {
  Key key = NewKey();
  // Signed with the CA's key under the CA's name, so a client needs only the CA's certificate to
  // check it.
  Certificate certificate =
      Make(key.get(), "Vitrina test host", certificate_.get(), key_.get(), false, subjectAltName, notBefore, notAfter);
  WriteKeyFile(key.get(), keyFile);
  WriteCertificateFile(certificate.get(), certificateFile);
}

void TestCa::WriteSelfSigned(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile,
                             const std::string& subjectAltName) {
  Key key = NewKey();
  // The certified key is also the signing key, so trusting the CA does not make a client accept
  // this certificate.
  Certificate certificate = Make(key.get(), "Vitrina self-signed host", nullptr, key.get(), false, subjectAltName,
                                 std::chrono::seconds(-60), std::chrono::hours(24));
  WriteKeyFile(key.get(), keyFile);
  WriteCertificateFile(certificate.get(), certificateFile);
}

void TestCa::MakeFolder(const std::filesystem::path& dir) {
  std::error_code error;
  // A folder that already exists is no error; files in it with the names below are overwritten.
  std::filesystem::create_directories(dir, error);
  if (error) throw std::runtime_error("cannot create " + dir.string() + ": " + error.message());
  TestCa ca;
  ca.WriteCertificate(dir / "ca.pem");
  // A client that connects by address looks for an IP entry, and one that uses "localhost" for a
  // DNS entry, so both are listed.
  ca.WriteServer(dir / "server.pem", dir / "server.key", "IP:127.0.0.1,DNS:localhost");
}

}  // namespace vitrina::hostcommon
