#pragma once

#include <boost/describe.hpp>

#include <string>

namespace vitrina {

// The Zod remind reply when its status is not 204: {"result_code": "error", "message": "User not found"}.
struct QuorZodRememberServerResponse {
  std::string result_code;
  std::string message;
};
BOOST_DESCRIBE_STRUCT(QuorZodRememberServerResponse, (), (result_code, message))

}  // namespace vitrina
