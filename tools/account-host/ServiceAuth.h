#pragma once

#include <httplib.h>

#include <mutex>
#include <set>
#include <string>

namespace vitrina::accounthost {

// Checks the HTTP authentication of a request against one user and password, and answers a
// request without valid credentials with a 401 challenge in its scheme. Any thread.
class ServiceAuth {
 public:
  enum class Scheme { Basic, Digest };

  ServiceAuth(std::string realm, Scheme scheme, std::string user, std::string password);

  // True when the request carries the credentials in this scheme. Otherwise the response becomes
  // a 401 with a WWW-Authenticate challenge (a fresh nonce for Digest) and false is returned.
  bool Check(const httplib::Request& request, httplib::Response& response);

 private:
  bool CheckBasic(const std::string& header) const;
  bool CheckDigest(const httplib::Request& request, const std::string& header);

  std::string realm_;
  Scheme scheme_;
  std::string user_;
  std::string password_;
  std::mutex mutex_;
  std::set<std::string> nonces_;
};

}  // namespace vitrina::accounthost
