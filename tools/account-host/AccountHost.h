#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "account-host/AccountHostSettings.h"
#include "account-host/Accounts.h"
#include "account-host/LoginPlatform.h"
#include "account-host/ZodApi.h"
#include "host-common/Fault.h"
#include "host-common/FaultTable.h"
#include "host-common/HostServer.h"
#include "host-common/RequestLog.h"

namespace vitrina::accounthost {

// A local stand-in for the operator's account host and login platform over HTTPS: the Zod
// account API (ZodApi) and the two platform logins (LoginPlatform) over a fixed set of accounts,
// with fault injection and a request log that never holds a password, hash or phone number.
// Start, Stop and the accessors may be called from any one thread; handlers run on the server's.
//
//   AccountHostSettings settings;
//   settings.apiPassword = ...;  settings.certificateFile = ...;  settings.keyFile = ...;
//   AccountHost host(settings, Accounts::Parse(R"([{"msisdn": "+34600111222", "password": "x"}])", "test"));
//   host.Start();
//   host.address();  // "https://127.0.0.1:PORT", the account_host (and login_host) setting
class AccountHost {
 public:
  AccountHost(AccountHostSettings settings, Accounts accounts);
  ~AccountHost();
  AccountHost(const AccountHost&) = delete;
  AccountHost& operator=(const AccountHost&) = delete;

  // See hostcommon::HostServer::Start and Stop.
  void Start(int port = 0);
  void Stop();
  int port() const { return server_.port(); }
  std::string address() const;

  // The fault of a path (ZodApi::kLoginPath, kRemindPath, LoginPlatform::kPirnPath, kMsisdnPath)
  // for one service id or, with an empty `service`, all of them.
  void SetFault(const std::string& path, const std::string& service, hostcommon::Fault fault) {
    faults_.Set(path, service, std::move(fault));
  }
  // "PATH[@SERVICE]=ITEMS", as on the command line. Throws std::invalid_argument.
  void SetFault(std::string_view text) { faults_.SetFromText(text); }
  void ClearFaults() { faults_.Clear(); }

  int RequestCount(const std::string& path) const { return log_.Count(path); }
  int TotalRequests() const { return log_.Total(); }
  std::vector<std::string> LogLines() const { return log_.Lines(); }

 private:
  AccountHostSettings settings_;
  Accounts accounts_;
  hostcommon::FaultTable faults_;
  hostcommon::RequestLog log_;
  hostcommon::HostServer server_;
  ZodApi zod_;
  LoginPlatform platform_;
};

}  // namespace vitrina::accounthost
