#pragma once

#include <string>
#include <string_view>

namespace vitrina::net {

// The address as it may be written to a log: the password of a "user:password@" part and the
// values of query (and fragment) keys that carry a key, a secret, a password or a token are
// replaced by "***". A key counts as such when, in lower case and percent-decoded, it contains
// "password", "passwd", "secret" or "token", ends with "key", or is one of "pw", "pwd", "pass",
// "auth", "sig", "signature", "msisdn" (a phone number). Everything else is kept as it stands,
// undecoded.
std::string RedactUrl(std::string_view url);

// The address with only its scheme, host, port and path: no user information, query or
// fragment. For requests whose path alone may be logged.
std::string HostAndPath(std::string_view url);

}  // namespace vitrina::net
