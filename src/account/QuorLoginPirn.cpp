/*
 * Supplies the form for a password login and leaves the sending and the outcome to SendLogin. The
 * hash is made inside the lambda, so a call made while an earlier login is Processing neither
 * hashes nor logs a missing seed.
 */
#include "account/QuorLoginPirn.h"

#include "account/PasswordDigest.h"
#include "util/AppSettings.h"

namespace vitrina {

namespace {

constexpr const char* kWho = "QuorLoginPirn";

}  // namespace

QuorLoginPirn::QuorLoginPirn() : QuorLoginPirnBase(kWho, kPath, true) {}

std::optional<std::string> QuorLoginPirn::HashPassword(const std::string& pw) {
  const std::optional<std::string> seed = RequiredSetting(kWho, AppSettings::kLoginHashSeed);
  if (!seed) return std::nullopt;
  return PasswordDigest::SaltedHash(*seed, pw);
}

void QuorLoginPirn::Login(const std::string& serviceId, const std::string& user, const std::string& pw) {
  // The lambda may capture by reference because SendLogin runs it before returning and does not
  // store it.
  SendLogin([&]() -> std::optional<Form> {
    const std::optional<std::string> hash = HashPassword(pw);
    if (!hash) return std::nullopt;
    return Form{{"login", user}, {"password_pirn", *hash}, {"service_id", serviceId}};
  });
}

}  // namespace vitrina
