/*
 * Computes hex digests with one-shot OpenSSL calls and builds the salted form in three passes:
 * SHA-1 of the seed, MD5 of a slice of that, then SHA-1 of the salt with the password spliced in.
 */
#include "account/PasswordDigest.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace vitrina {

std::string PasswordDigest::Encrypt(std::string_view strToEncrypt, Algorithm algorithm) {
  const EVP_MD* md = algorithm == Algorithm::Md5 ? EVP_md5() : EVP_sha1();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(strToEncrypt.data(), strToEncrypt.size(), digest, &length, md, nullptr) != 1) {
    throw std::runtime_error("OpenSSL cannot compute the digest");
  }
  constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, so the byte 0x0A becomes "0a" and keeps its leading zero.
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0x0F]);
  }
  if (text.size() < 32) text.insert(0, 32 - text.size(), '0');
  return text;
}

std::string PasswordDigest::SaltedHash(std::string_view seed, std::string_view pw) {
  const std::string salt = Md5(Sha1(seed).substr(3, 24));
  std::string spliced = salt.substr(0, 10);
  spliced.append(pw);
  spliced.append(salt.substr(10));
  return Sha1(spliced);
}

}  // namespace vitrina
