#pragma once

#include <boost/json.hpp>

#include <string>

namespace vitrina::accounthost {

// One account the host knows: the phone number ("+34..." form) and password it is looked up by,
// and the fields of its Zod account record.
struct Account {
  std::string msisdn;
  std::string password;
  std::string id;
  std::string registerDate;
  boost::json::value terminationDate;
  int credits = 0;
  std::string status = "active";
  std::string login;
  int productId = 0;
  // The login platform's user number (1 or more).
  int userId = 1;

  // The Zod account record: {"id", "password", "msisdn", "register_date", "termination_date",
  // "credits", "status", "login", "product_id"}.
  boost::json::object ZodRecord() const;
};

}  // namespace vitrina::accounthost
