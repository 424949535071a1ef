#pragma once

#include <string>
#include <string_view>

namespace vitrina {

// The digests of the password login: MD5 and SHA-1 (OpenSSL EVP) over the UTF-8 bytes of a
// text, written as lower-case hexadecimal.
class PasswordDigest {
 public:
  enum class Algorithm { Md5, Sha1 };

  // The digest as two lower-case hex digits a byte, left-padded with "0" to 32 characters.
  // Throws std::runtime_error when OpenSSL cannot compute it.
  static std::string Encrypt(std::string_view strToEncrypt, Algorithm algorithm);
  static std::string Md5(std::string_view strToEncrypt) { return Encrypt(strToEncrypt, Algorithm::Md5); }
  static std::string Sha1(std::string_view strToEncrypt) { return Encrypt(strToEncrypt, Algorithm::Sha1); }

  // The salted double hash sent for `pw`: with C = Md5(Sha1(seed) characters 3 to 26), the SHA-1
  // of C's first 10 characters, then `pw`, then C's other 22.
  static std::string SaltedHash(std::string_view seed, std::string_view pw);
};

}  // namespace vitrina
