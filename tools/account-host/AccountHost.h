#pragma once

#include "account-host/AccountHostSettings.h"
#include "account-host/Accounts.h"
#include "account-host/LoginPlatform.h"
#include "account-host/ZodApi.h"
#include "host-common/LoopbackHost.h"

namespace vitrina::accounthost {

// A local stand-in for the operator's account host and login platform over HTTPS: the Zod
// account API (ZodApi) and the two platform logins (LoginPlatform) over a fixed set of accounts,
// with fault injection and a request log that never holds a password, hash or phone number
// (LoopbackHost). The fault keys and request counts are service ids; the paths are
// ZodApi::kLoginPath, kRemindPath, LoginPlatform::kPirnPath and kMsisdnPath.
//
//   AccountHostSettings settings;
//   settings.apiPassword = ...;  settings.certificateFile = ...;  settings.keyFile = ...;
//   AccountHost host(settings, Accounts::Parse(R"([{"msisdn": "+34600111222", "password": "x"}])", "test"));
//   host.Start();
//   host.address();  // "https://127.0.0.1:PORT", the account_host (and login_host) setting
class AccountHost : public hostcommon::LoopbackHost {
 public:
  AccountHost(AccountHostSettings settings, Accounts accounts);
  ~AccountHost();

 private:
  AccountHostSettings settings_;
  Accounts accounts_;
  ZodApi zod_;
  LoginPlatform platform_;
};

}  // namespace vitrina::accounthost
