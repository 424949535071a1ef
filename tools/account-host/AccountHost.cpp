/*
 * Joins the Zod API and the login platform on one loopback HTTPS server; both work on the settings
 * and accounts held here.
 */
#include "account-host/AccountHost.h"

namespace vitrina::accounthost {

AccountHost::AccountHost(AccountHostSettings settings, Accounts accounts)
    : LoopbackHost(
          [this](httplib::Server& server) {
            zod_.Install(server);
            platform_.Install(server);
          },
          settings.echoLog, hostcommon::HostServer::Tls{settings.certificateFile, settings.keyFile}),
      settings_(std::move(settings)),
      accounts_(std::move(accounts)),
      zod_(settings_, accounts_, faults(), log(), server()),
      platform_(settings_, accounts_, faults(), log(), server()) {}

// Stops serving while the members are still alive; the base destructor runs only after they are
// destroyed.
AccountHost::~AccountHost() { Stop(); }

}  // namespace vitrina::accounthost
