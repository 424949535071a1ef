#include "account-host/AccountHostCommandLine.h"

#include <charconv>
#include <stdexcept>

namespace vitrina::accounthost {

AccountHostCommandLine AccountHostCommandLine::Parse(const std::vector<std::string>& args) {
  AccountHostCommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(option + " needs a value");
      return args[++i];
    };
    if (option == "--help") {
      line.help = true;
    } else if (option == "--make-test-ca") {
      line.makeTestCa = value();
    } else if (option == "--tls-dir") {
      line.tlsDir = value();
    } else if (option == "--accounts") {
      line.accountsFile = value();
    } else if (option == "--generate-accounts") {
      const std::string& text = value();
      int count = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
      if (error != std::errc() || end != text.data() + text.size() || count < 1 || count > 999) {
        throw std::invalid_argument("--generate-accounts needs a whole number from 1 to 999, not \"" + text + "\"");
      }
      line.generateAccounts = count;
    } else if (option == "--api-password-file") {
      line.apiPasswordFile = value();
    } else if (option == "--api-user") {
      line.apiUser = value();
    } else if (option == "--login-user") {
      line.loginUser = value();
    } else if (option == "--login-password-file") {
      line.loginPasswordFile = value();
    } else if (option == "--hash-seed-file") {
      line.hashSeedFile = value();
    } else if (option == "--digest") {
      line.digest = true;
    } else if (option == "--port") {
      const std::string& text = value();
      int port = -1;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
      if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
        throw std::invalid_argument("--port needs a whole number from 0 to 65535, not \"" + text + "\"");
      }
      line.port = port;
    } else if (option == "--fault") {
      line.faults.push_back(value());
    } else if (option == "--quiet") {
      line.quiet = true;
    } else if (option == "--api-password" || option == "--login-password" || option == "--hash-seed") {
      throw std::invalid_argument(option + " is not accepted: give secrets in a file (" + option + "-file FILE)");
    } else {
      throw std::invalid_argument("unknown option " + option);
    }
  }
  if (line.help || !line.makeTestCa.empty()) return line;
  if (line.tlsDir.empty()) throw std::invalid_argument("--tls-dir is required");
  if (line.accountsFile.empty()) throw std::invalid_argument("--accounts is required");
  if (line.apiPasswordFile.empty()) throw std::invalid_argument("--api-password-file is required");
  return line;
}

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
         "passwords and writes them to that file (new, owner-only) first. Secrets are read from files, first line; the login platform\n"
         "uses the API password unless --login-password-file is given. Fault items: status:N body:malformed\n"
         "body:truncated delay:MS stall drop times:N, joined by commas.\n";
}

}  // namespace vitrina::accounthost
