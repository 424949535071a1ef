/*
 * Wraps OpenSSL's digests, Base64, comparison and random bytes as functions on strings. Digests
 * come out as lower-case hex, and the password hash feeds that hex text, not the raw bytes, into
 * the next digest.
 */
#include "account-host/Digests.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace vitrina::accounthost {

namespace {

std::string Hex(const unsigned char* bytes, std::size_t size) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0F]);
  }
  return text;
}

// OpenSSL sets size to the digest's real length, so MD5 gives 32 characters and SHA-1 gives 40.
std::string DigestHex(std::string_view text, const EVP_MD* md) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, md, nullptr) != 1) throw std::runtime_error("digest failed");
  return Hex(digest, size);
}

}  // namespace

std::string Digests::Md5Hex(std::string_view text) { return DigestHex(text, EVP_md5()); }

std::string Digests::Sha1Hex(std::string_view text) { return DigestHex(text, EVP_sha1()); }

std::string Digests::Base64(std::string_view bytes) {
  // Four characters for every started group of three bytes, plus the NUL that EVP_EncodeBlock
  // appends: 5 bytes need 8 + 1. The returned size leaves the NUL out.
  std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
  const int size = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<int>(bytes.size()));
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(size));
}

// An empty seed still yields a valid-looking hash, so the caller must rule it out first.
std::string Digests::PasswordHash(std::string_view seed, std::string_view password) {
  const std::string salt = Md5Hex(Sha1Hex(seed).substr(3, 24));
  return Sha1Hex(salt.substr(0, 10) + std::string(password) + salt.substr(10));
}

bool Digests::Same(std::string_view a, std::string_view b) {
  // The sizes must be compared first, because CRYPTO_memcmp reads a.size() bytes from both.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Digests::RandomHex(std::size_t bytes) {
  std::vector<unsigned char> random(bytes);
  if (RAND_bytes(random.data(), static_cast<int>(bytes)) != 1) throw std::runtime_error("no random bytes");
  return Hex(random.data(), bytes);
}

}  // namespace vitrina::accounthost
