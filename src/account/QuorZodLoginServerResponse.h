#pragma once

#include <boost/describe.hpp>
#include <boost/json.hpp>

#include <string>

namespace vitrina {

// One account record of the Zod login reply (a top-level array of them). Only the number of
// records is used; the record holds the account's password, so it is never logged.
struct QuorZodLoginServerResponse {
  std::string id;
  std::string password;
  std::string msisdn;
  std::string register_date;
  boost::json::value termination_date;
  int credits = 0;
  std::string status;
  std::string login;
  int product_id = 0;
};
BOOST_DESCRIBE_STRUCT(QuorZodLoginServerResponse, (),
                      (id, password, msisdn, register_date, termination_date, credits, status, login, product_id))

}  // namespace vitrina
