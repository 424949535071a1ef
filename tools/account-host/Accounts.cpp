/*
 * Reads accounts from JSON, makes random ones, writes them out and looks them up by phone number.
 * Generated accounts pass through the same Parse as a loaded file, so both get their missing
 * fields from their position by one set of rules. Parse throws at the first bad entry, so a
 * half-read list never reaches a host.
 */
#include "account-host/Accounts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace vitrina::accounthost {

namespace {

// An absent key gives the fallback, but a key holding null or another type throws. The message
// names the entry and the key, not the value, which could be a password.
std::string Text(const boost::json::object& entry, const char* key, const std::string& fallback, const std::string& where) {
  const boost::json::value* value = entry.if_contains(key);
  if (value == nullptr) return fallback;
  if (!value->is_string()) throw std::runtime_error(where + ": \"" + key + "\" is not a string");
  return std::string(value->as_string());
}

// A number written with a fraction, even 3.0, is stored by the parser as a double and is refused
// here.
int Number(const boost::json::object& entry, const char* key, int fallback, const std::string& where) {
  const boost::json::value* value = entry.if_contains(key);
  if (value == nullptr) return fallback;
  if (!value->is_int64()) throw std::runtime_error(where + ": \"" + key + "\" is not a whole number");
  return static_cast<int>(value->as_int64());
}

}  // namespace

// An empty file gives empty text, which Parse refuses as invalid JSON.
Accounts Accounts::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the accounts file " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

Accounts Accounts::Parse(std::string_view json, const std::string& origin) {
  boost::system::error_code error;
  const boost::json::value parsed = boost::json::parse(json, error);
  if (error || !parsed.is_array()) throw std::runtime_error("the accounts file " + origin + " is not a JSON array");
  std::vector<Account> accounts;
  for (std::size_t i = 0; i < parsed.as_array().size(); ++i) {
    const std::string where = origin + " entry " + std::to_string(i);
    const boost::json::value& value = parsed.as_array()[i];
    if (!value.is_object()) throw std::runtime_error(where + " is not an object");
    const boost::json::object& entry = value.as_object();
    // Errors count entries from 0, made-up values from 1: the third element is "entry 2" in a
    // message but gets id "1003", login "user3" and user_id 3.
    const int position = static_cast<int>(i) + 1;
    Account account;
    account.msisdn = Text(entry, "msisdn", "", where);
    account.password = Text(entry, "password", "", where);
    // An empty number is refused, so a lookup with a missing phone parameter matches no parsed
    // account. An empty password is accepted as long as its key is present, hence contains() and
    // not empty().
    if (account.msisdn.empty() || !entry.contains("password")) {
      throw std::runtime_error(where + " needs \"msisdn\" and \"password\"");
    }
    account.id = Text(entry, "id", std::to_string(1000 + position), where);
    account.registerDate = Text(entry, "register_date", "2024-01-01 00:00:00", where);
    // Copied as it stands, whatever its JSON type, and left unset when the key is absent.
    if (const boost::json::value* termination = entry.if_contains("termination_date")) {
      account.terminationDate = *termination;
    }
    account.credits = Number(entry, "credits", 0, where);
    account.status = Text(entry, "status", "active", where);
    account.login = Text(entry, "login", "user" + std::to_string(position), where);
    account.productId = Number(entry, "product_id", 1, where);
    account.userId = Number(entry, "user_id", position, where);
    accounts.push_back(std::move(account));
  }
  return Accounts(std::move(accounts));
}

Accounts Accounts::Generate(int count) {
  if (count < 1 || count > 999) throw std::invalid_argument("the number of accounts must be from 1 to 999");
  static constexpr char kAlphabet[] = "abcdefghijkmnpqrstuvwxyzACDEFGHJKLMNPQRTUVWXY23456789";
  std::random_device random;
  // The bounds are inclusive and sizeof counts the closing NUL, so the last valid index is sizeof
  // - 2.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
  boost::json::array entries;
  for (int n = 1; n <= count; ++n) {
    char msisdn[16];
    std::snprintf(msisdn, sizeof msisdn, "+34600%06d", n);
    std::string password;
    for (int i = 0; i < 12; ++i) password += kAlphabet[pick(random)];
    entries.push_back(boost::json::object{{"msisdn", msisdn}, {"password", password}});
  }
  return Parse(boost::json::serialize(entries), "generated accounts");
}

// Just the number and password are kept. For generated accounts nothing is lost, since loading the
// file in the same order makes up the same other fields.
void Accounts::Save(const std::filesystem::path& file) const {
  boost::json::array entries;
  for (const Account& account : accounts_) {
    entries.push_back(boost::json::object{{"msisdn", account.msisdn}, {"password", account.password}});
  }
  const std::string text = boost::json::serialize(entries) + "\n";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot write the accounts file " + file.string() + ": " + std::strerror(errno));
  // A short write counts as a failure, and close is checked because it can report a late write
  // error. The partial file is then removed; left behind, it would make O_EXCL refuse the next
  // attempt.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(file.c_str());
    throw std::runtime_error("cannot write the accounts file " + file.string());
  }
}

// The first match wins if a number occurs twice. The pointer leads into this object's list and is
// valid only as long as that list is.
const Account* Accounts::Find(std::string_view msisdn) const {
  for (const Account& account : accounts_) {
    if (account.msisdn == msisdn) return &account;
  }
  return nullptr;
}

}  // namespace vitrina::accounthost
