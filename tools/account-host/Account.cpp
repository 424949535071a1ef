/*
 * Builds an account's Zod record as a JSON object; userId is left out, and terminationDate goes in
 * as the JSON value it holds, null by default.
 */
#include "account-host/Account.h"

namespace vitrina::accounthost {

boost::json::object Account::ZodRecord() const {
  boost::json::object record;
  record["id"] = id;
  record["password"] = password;
  record["msisdn"] = msisdn;
  record["register_date"] = registerDate;
  record["termination_date"] = terminationDate;
  record["credits"] = credits;
  record["status"] = status;
  record["login"] = login;
  record["product_id"] = productId;
  return record;
}

}  // namespace vitrina::accounthost
