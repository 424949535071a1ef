#pragma once

#include <boost/describe.hpp>

#include <optional>
#include <string>

namespace vitrina {

// The "data" object of QuorPirnServerResponse. Declared outside it: an optional of a class
// nested in the record would be judged before the nested class's initialisers are known, and
// clang then finds it not default-constructible.
struct QuorPirnServerData {
  int user_id = 0;
  std::string userpirn_ticket;
};
BOOST_DESCRIBE_STRUCT(QuorPirnServerData, (), (user_id, userpirn_ticket))

// The reply of the login platform's two logins: {"code": 200, "error": 0, "data": {"user_id": N,
// "userpirn_ticket": "..."}}, "data" present on success.
struct QuorPirnServerResponse {
  using Data = QuorPirnServerData;

  int code = 0;
  int error = 0;
  std::optional<Data> data;
};
BOOST_DESCRIBE_STRUCT(QuorPirnServerResponse, (), (code, error, data))

// The phone-number login's reply, of the same shape.
using QuorPirnNoPwServerResponse = QuorPirnServerResponse;

}  // namespace vitrina
