/*
 * Turns the command line into settings and accounts, then runs the account host, or makes a test
 * CA folder and ends. Secrets are read from the files that the options name.
 */
#include <optional>
#include <utility>

#include "account-host/AccountHost.h"
#include "account-host/AccountHostCommandLine.h"
#include "host-common/HostMain.h"
#include "host-common/SecretFile.h"
#include "host-common/TestCa.h"

using namespace vitrina::accounthost;
using vitrina::hostcommon::HostMain;
using vitrina::hostcommon::SecretFile;

int main(int argc, char** argv) {
  const HostMain program("vitrina-account-host", AccountHostCommandLine::Usage());
  AccountHostCommandLine line;
  if (const std::optional<int> status = program.Parse(argc, argv, AccountHostCommandLine::Parse, line)) return *status;
  if (!line.makeTestCa.empty()) return program.Run([&] { vitrina::hostcommon::TestCa::MakeFolder(line.makeTestCa); });
  // Done before the host exists, because a new thread inherits the signal mask of the thread that
  // starts it.
  HostMain::BlockStopSignals();
  return program.Run([&] {
    AccountHostSettings settings;
    settings.apiUser = line.apiUser;
    settings.apiPassword = SecretFile::Read(line.apiPasswordFile, "--api-password-file");
    settings.loginUser = line.loginUser;
    // Without a file of its own, the login platform shares the API password.
    settings.loginPassword = line.loginPasswordFile.empty()
                                 ? settings.apiPassword
                                 : SecretFile::Read(line.loginPasswordFile, "--login-password-file");
    // Without a seed file the seed stays empty and /login/pirn refuses every login.
    if (!line.hashSeedFile.empty()) settings.hashSeed = SecretFile::Read(line.hashSeedFile, "--hash-seed-file");
    settings.digest = line.digest;
    settings.certificateFile = line.tlsDir + "/server.pem";
    settings.keyFile = line.tlsDir + "/server.key";
    settings.echoLog = !line.quiet;
    Accounts accounts;
    // The accounts file is output here and input in the other branch. Saving comes before serving,
    // so an existing file stops the start instead of leaving a host whose passwords nobody can
    // read.
    if (line.generateAccounts > 0) {
      accounts = Accounts::Generate(line.generateAccounts);
      accounts.Save(line.accountsFile);
    } else {
      accounts = Accounts::Load(line.accountsFile);
    }
    AccountHost host(settings, std::move(accounts));
    HostMain::Serve(host, line.faults, line.port);
  });
}
