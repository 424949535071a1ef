#pragma once

#include <string>
#include <vector>

namespace vitrina::accounthost {

// The account host's command line:
//   vitrina-account-host --make-test-ca DIR
//   vitrina-account-host --tls-dir DIR --accounts FILE [--generate-accounts N] --api-password-file FILE
//       [--api-user NAME] [--login-user NAME] [--login-password-file FILE] [--hash-seed-file FILE] [--digest]
//       [--port N] [--fault PATH[@SERVICE]=ITEMS]... [--quiet]
// Secrets are only ever named by file. Without --login-password-file the login platform asks
// for the API password.
class AccountHostCommandLine {
 public:
  std::string makeTestCa;
  std::string tlsDir;
  std::string accountsFile;
  // With --generate-accounts N: the host makes N accounts and writes them to accountsFile (which
  // must not exist yet) before serving, so a user can read the demo accounts there.
  int generateAccounts = 0;
  std::string apiPasswordFile;
  std::string apiUser = "pirnsmcm";
  std::string loginUser = "fml_vonit";
  std::string loginPasswordFile;
  std::string hashSeedFile;
  bool digest = false;
  int port = 0;
  std::vector<std::string> faults;
  bool quiet = false;
  bool help = false;

  // Throws std::invalid_argument with a message naming the option at fault.
  static AccountHostCommandLine Parse(const std::vector<std::string>& args);
  static std::string Usage();
};

}  // namespace vitrina::accounthost
