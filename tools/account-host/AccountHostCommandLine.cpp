/*
 * Turns the program's arguments into one settings object and refuses incomplete or unknown ones. A
 * single loop takes an option at a time from OptionReader and asks it for a value where the option
 * needs one. Required options are checked after the loop, so they may come in whatever order.
 * Usage returns the help text for the same options.
 */
#include "account-host/AccountHostCommandLine.h"

#include <stdexcept>

#include "host-common/OptionReader.h"

namespace vitrina::accounthost {

// Options left out keep the defaults of the class. When one is repeated the later value replaces
// the earlier, except for --fault, which collects them all.
AccountHostCommandLine AccountHostCommandLine::Parse(const std::vector<std::string>& args) {
  AccountHostCommandLine line;
  for (hostcommon::OptionReader options(args); options.Next();) {
    const std::string& option = options.option();
    if (option == "--help") {
      line.help = true;
    } else if (option == "--make-test-ca") {
      line.makeTestCa = options.Value();
    } else if (option == "--tls-dir") {
      line.tlsDir = options.Value();
    } else if (option == "--accounts") {
      line.accountsFile = options.Value();
    } else if (option == "--generate-accounts") {
      // The upper bound keeps the cast to int lossless. Since 0 is refused, generateAccounts stays
      // 0 only when the option is absent.
      line.generateAccounts = static_cast<int>(options.WholeNumber(1, 999));
    } else if (option == "--api-password-file") {
      line.apiPasswordFile = options.Value();
    } else if (option == "--api-user") {
      line.apiUser = options.Value();
    } else if (option == "--login-user") {
      line.loginUser = options.Value();
    } else if (option == "--login-password-file") {
      line.loginPasswordFile = options.Value();
    } else if (option == "--hash-seed-file") {
      line.hashSeedFile = options.Value();
    } else if (option == "--digest") {
      line.digest = true;
    } else if (option == "--port") {
      // Port 0 is accepted and asks for a free port.
      line.port = static_cast<int>(options.WholeNumber(0, 65535));
    } else if (option == "--fault") {
      line.faults.push_back(options.Value());
    } else if (option == "--quiet") {
      line.quiet = true;
    } else if (option == "--api-password" || option == "--login-password" || option == "--hash-seed") {
      // These names get their own message before the general rejection; --hash-seed, for example,
      // is answered with "--hash-seed-file FILE". The value is not read or repeated.
      throw std::invalid_argument(option + " is not accepted: give secrets in a file (" + option + "-file FILE)");
    } else {
      options.RejectUnknown();
    }
  }
  // Help and certificate making need none of the options below, so they return before the checks.
  // An unknown option earlier in the loop still throws, even next to --help.
  if (line.help || !line.makeTestCa.empty()) return line;
  // The checks stop at the first missing option, so a user who leaves out all three hears about
  // --tls-dir first.
  if (line.tlsDir.empty()) throw std::invalid_argument("--tls-dir is required");
  if (line.accountsFile.empty()) throw std::invalid_argument("--accounts is required");
  if (line.apiPasswordFile.empty()) throw std::invalid_argument("--api-password-file is required");
  return line;
}

// This text is kept by hand, apart from Parse, so an option added or changed there must be changed
// here too.
std::string AccountHostCommandLine::Usage() {
  return "usage: vitrina-account-host --make-test-ca DIR\n"
         "       vitrina-account-host --tls-dir DIR --accounts FILE [--generate-accounts N] --api-password-file FILE\n"
         "           [--api-user NAME] [--login-user NAME] [--login-password-file FILE] [--hash-seed-file FILE] [--digest]\n"
         "           [--port N] [--fault PATH[@SERVICE]=ITEMS]... [--quiet]\n"
         "--make-test-ca writes DIR/ca.pem, DIR/server.pem and DIR/server.key (for 127.0.0.1 and localhost)\n"
         "and exits. Otherwise serves HTTPS on 127.0.0.1 (port 0: a free one) with DIR/server.pem and\n"
         "prints \"listening on 127.0.0.1:PORT\" first: the Zod account API (/public/zod/api/account/ID,\n"
         "/public/zod/api/account-remind/ID) and the login platform (/login/pirn, /login/msisdn, behind a\n"
         "Basic challenge, or Digest with --digest). The accounts file is a JSON array of objects with\n"
         "\"msisdn\" (\"+34...\") and \"password\"; --generate-accounts N makes N accounts with random\n"
         "passwords and writes them to that file (new, owner-only) first. Secrets are read from files (the\n"
         "text, one final line break ignored); the login platform uses the API password unless\n"
         "--login-password-file is given. Fault items: status:N body:malformed\n"
         "body:truncated delay:MS stall drop times:N, joined by commas.\n";
}

}  // namespace vitrina::accounthost
