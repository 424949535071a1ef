#include "account-host/AccountHost.h"

namespace vitrina::accounthost {

AccountHost::AccountHost(AccountHostSettings settings, Accounts accounts)
    : settings_(std::move(settings)),
      accounts_(std::move(accounts)),
      log_(settings_.echoLog),
      server_(
          [this](httplib::Server& server) {
            zod_.Install(server);
            platform_.Install(server);
          },
          hostcommon::HostServer::Tls{settings_.certificateFile, settings_.keyFile}),
      zod_(settings_, accounts_, faults_, log_, server_),
      platform_(settings_, accounts_, faults_, log_, server_) {}

AccountHost::~AccountHost() { Stop(); }

void AccountHost::Start(int port) { server_.Start(port); }

void AccountHost::Stop() { server_.Stop(); }

std::string AccountHost::address() const { return "https://127.0.0.1:" + std::to_string(server_.port()); }

}  // namespace vitrina::accounthost
