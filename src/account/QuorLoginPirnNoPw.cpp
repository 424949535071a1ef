/*
 * Fills the shared login request with a phone number and a service id, leaving sending and outcome
 * to SendLogin.
 */
#include "account/QuorLoginPirnNoPw.h"

namespace vitrina {

QuorLoginPirnNoPw::QuorLoginPirnNoPw() : QuorLoginPirnBase("QuorLoginPirnNoPw", kPath, false) {}

void QuorLoginPirnNoPw::Login(const std::string& serviceId, const std::string& user, const std::string&) {
  SendLogin([&]() -> std::optional<Form> { return Form{{"msisdn", user}, {"service_id", serviceId}}; });
}

}  // namespace vitrina
