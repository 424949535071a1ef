#pragma once

#include <string>

namespace vitrina::accounthost {

// What the account host checks. The secrets come from files or from the test that makes the
// host, never from the command line.
struct AccountHostSettings {
  // Basic credentials of the Zod account API.
  std::string apiUser = "pirnsmcm";
  std::string apiPassword;
  // Credentials of the login platform, asked for with a Basic or (digest) a Digest challenge.
  std::string loginUser = "fml_vonit";
  std::string loginPassword;
  bool digest = false;
  // The seed of the salted password hash of /login/pirn; empty: that login refuses everyone.
  std::string hashSeed;
  // The certificate and key served (PEM files).
  std::string certificateFile;
  std::string keyFile;
  // Also write each log line to standard error.
  bool echoLog = false;
};

}  // namespace vitrina::accounthost
