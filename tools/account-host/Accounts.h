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
  // `count` (1 to 999) accounts numbered "+34600000001" upwards, each with its own random
  // password of 12 letters and digits; the other fields as Parse makes them up.
  static Accounts Generate(int count);

  // Writes the accounts as an accounts file (phone number and password of each) to `file`, a new
  // file readable by its owner only. Throws std::runtime_error naming the file when it exists
  // already or cannot be written, so a generated file never replaces one.
  void Save(const std::filesystem::path& file) const;

  const Account* Find(std::string_view msisdn) const;
  const std::vector<Account>& all() const { return accounts_; }

 private:
  std::vector<Account> accounts_;
};

}  // namespace vitrina::accounthost
