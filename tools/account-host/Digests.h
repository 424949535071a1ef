#pragma once

#include <string>
#include <string_view>

namespace vitrina::accounthost {

// The small digests and encodings the account host checks credentials with (OpenSSL).
class Digests {
 public:
  static std::string Md5Hex(std::string_view text);
  static std::string Sha1Hex(std::string_view text);
  static std::string Base64(std::string_view bytes);
  // The login platform's password hash: with C = MD5 hex of SHA-1 hex (seed) characters 3 to 26,
  // the SHA-1 hex of C's first 10 characters, `password`, C's remaining 22.
  static std::string PasswordHash(std::string_view seed, std::string_view password);
  // `a` == `b` in a time that does not depend on where they differ.
  static bool Same(std::string_view a, std::string_view b);
  // `bytes` random bytes as hex.
  static std::string RandomHex(std::size_t bytes);
};

}  // namespace vitrina::accounthost
