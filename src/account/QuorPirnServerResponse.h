#pragma once

#include <boost/describe.hpp>

#include <optional>
#include <string>

namespace vitrina {

// The reply of the login platform's two logins: {"code": 200, "error": 0, "data": {"user_id": N,
// "userpirn_ticket": "..."}}, "data" present on success.
struct QuorPirnServerResponse {
  struct Data {
    int user_id = 0;
    std::string userpirn_ticket;
    BOOST_DESCRIBE_CLASS(Data, (), (user_id, userpirn_ticket), (), ())
  };

  int code = 0;
  int error = 0;
  std::optional<Data> data;
};
BOOST_DESCRIBE_STRUCT(QuorPirnServerResponse, (), (code, error, data))

// The phone-number login's reply, of the same shape.
using QuorPirnNoPwServerResponse = QuorPirnServerResponse;

}  // namespace vitrina
