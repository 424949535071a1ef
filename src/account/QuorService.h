#pragma once

#include <boost/describe.hpp>

#include <optional>
#include <string>

namespace vitrina {

// The descriptor of one operator service in a country, read from the services document by exact
// key names (the private loginMethod from "loginMethod" too). Every field is text, the two Show
// flags included.
class QuorService {
 public:
  enum class LoginType { zod, login, MSISDN };

  std::string cgvUrl;
  std::string countryCode;
  std::string emailContact;
  std::string GAId;
  std::string serviceId;
  std::string nameRelatedService;
  std::string nameInTheApp;
  std::string tesselCmpId;
  std::string tesselCty;
  std::string tesselLng;
  std::string forgotPasswordLink;

 private:
  std::optional<std::string> loginMethod;

 public:
  std::string accountCreationUrl;
  std::string phoneContact;
  std::string ShowCreateAccountLink;
  std::string ShowForgotPasswordLink;

  // From loginMethod, compared exactly: "MSISDN" and "zod" name themselves; absent or anything
  // else is `login`.
  LoginType loginType() const;

  BOOST_DESCRIBE_CLASS(QuorService, (),
                       (cgvUrl, countryCode, emailContact, GAId, serviceId, nameRelatedService, nameInTheApp,
                        tesselCmpId, tesselCty, tesselLng, forgotPasswordLink, accountCreationUrl, phoneContact,
                        ShowCreateAccountLink, ShowForgotPasswordLink),
                       (), (loginMethod))
};

}  // namespace vitrina
