#pragma once

#include <string_view>

namespace vitrina {

// The outcome of a login request.
//   LoggedIn: the service accepted the credentials.
//   IncorrectCredentials: the service answered and did not accept them.
//   ConnectionError: no usable answer (no connection, time-out, abort, a status other than the
//     success status, a missing setting).
enum class LoginResponse { LoggedIn, IncorrectCredentials, ConnectionError };

constexpr std::string_view ToString(LoginResponse response) {
  switch (response) {
    case LoginResponse::LoggedIn:
      return "LoggedIn";
    case LoginResponse::IncorrectCredentials:
      return "IncorrectCredentials";
    case LoginResponse::ConnectionError:
      return "ConnectionError";
  }
  return "?";
}

}  // namespace vitrina
