#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account-host/Account.h"

namespace vitrina::accounthost {

// The accounts of a host, fixed once it is made. Any thread.
class Accounts {
 public:
  Accounts() = default;
  explicit Accounts(std::vector<Account> accounts) : accounts_(std::move(accounts)) {}

  // Reads a JSON array of objects, each with at least "msisdn" and "password" (strings) and
  // optionally "id", "register_date", "termination_date", "credits", "status", "login",
  // "product_id" and "user_id"; missing ones are made up from the position. Throws
  // std::runtime_error naming the file and, for a bad entry, its position (never its values).
  static Accounts Load(const std::filesystem::path& file);
  static Accounts Parse(std::string_view json, const std::string& origin);

  const Account* Find(std::string_view msisdn) const;
  const std::vector<Account>& all() const { return accounts_; }

 private:
  std::vector<Account> accounts_;
};

}  // namespace vitrina::accounthost
