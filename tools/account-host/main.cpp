#include <csignal>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "account-host/AccountHost.h"
#include "account-host/AccountHostCommandLine.h"
#include "host-common/TestCa.h"

using namespace vitrina::accounthost;

namespace {

// The first line of a secret file, without its line end.
std::string Secret(const std::string& file, const char* what) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read the ") + what + " file " + file);
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) throw std::runtime_error(std::string("the ") + what + " file " + file + " is empty");
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  AccountHostCommandLine line;
  try {
    line = AccountHostCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vitrina-account-host: %s\n%s", failure.what(), AccountHostCommandLine::Usage().c_str());
    return 2;
  }
  if (line.help) {
    std::fputs(AccountHostCommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (!line.makeTestCa.empty()) {
    try {
      vitrina::hostcommon::TestCa::MakeFolder(line.makeTestCa);
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "vitrina-account-host: %s\n", failure.what());
      return 1;
    }
    return 0;
  }

  // The server's threads inherit this mask, so only sigwait below sees the stop signals.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  try {
    AccountHostSettings settings;
    settings.apiUser = line.apiUser;
    settings.apiPassword = Secret(line.apiPasswordFile, "API password");
    settings.loginUser = line.loginUser;
    settings.loginPassword =
        line.loginPasswordFile.empty() ? settings.apiPassword : Secret(line.loginPasswordFile, "login password");
    if (!line.hashSeedFile.empty()) settings.hashSeed = Secret(line.hashSeedFile, "hash seed");
    settings.digest = line.digest;
    settings.certificateFile = line.tlsDir + "/server.pem";
    settings.keyFile = line.tlsDir + "/server.key";
    settings.echoLog = !line.quiet;
    Accounts accounts;
    if (line.generateAccounts > 0) {
      accounts = Accounts::Generate(line.generateAccounts);
      accounts.Save(line.accountsFile);
    } else {
      accounts = Accounts::Load(line.accountsFile);
    }
    AccountHost host(settings, std::move(accounts));
    for (const std::string& fault : line.faults) host.SetFault(fault);
    host.Start(line.port);
    std::printf("listening on 127.0.0.1:%d\n", host.port());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop_signals, &signal);
    host.Stop();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vitrina-account-host: %s\n", failure.what());
    return 1;
  }
  return 0;
}
