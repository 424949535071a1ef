/*
 * Chooses the login kind a service uses; case counts, so "ZOD" or "msisdn" gives login.
 */
#include "account/QuorService.h"

namespace vitrina {

QuorService::LoginType QuorService::loginType() const {
  if (!loginMethod) return LoginType::login;
  if (*loginMethod == "MSISDN") return LoginType::MSISDN;
  if (*loginMethod == "zod") return LoginType::zod;
  return LoginType::login;
}

}  // namespace vitrina
