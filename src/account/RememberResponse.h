#pragma once

#include <string_view>

namespace vitrina {

// The outcome of a remind-password request.
//   Remembered: the service will send the password.
//   IncorrectCredentials: the service does not know the account.
//   ConnectionError: no usable answer, or any other refusal.
enum class RememberResponse { Remembered, IncorrectCredentials, ConnectionError };

constexpr std::string_view ToString(RememberResponse response) {
  switch (response) {
    case RememberResponse::Remembered:
      return "Remembered";
    case RememberResponse::IncorrectCredentials:
      return "IncorrectCredentials";
    case RememberResponse::ConnectionError:
      return "ConnectionError";
  }
  return "?";
}

}  // namespace vitrina
