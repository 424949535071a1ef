/*
 * Runs the password login and the number-only login against a local account host that challenges
 * for credentials, and against a scripted one that returns a chosen status and body. Outcomes are
 * appended to the fixture's `logins`, so a test steps until the expected count is there before it
 * reads them. The settings and the scripted reply have to be in place before Login() is called.
 * Both classes judge an answer alike, but differ in path, form fields, required settings and
 * logging.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoginFixture.h"
#include "account/PasswordDigest.h"
#include "account/QuorLoginPirn.h"
#include "account/QuorLoginPirnNoPw.h"

namespace vitrina {
namespace {

using accounthost::LoginPlatform;
using testing::LoginTest;

TEST_F(LoginTest, PirnSignsInWithTheSaltedHashUnderABasicOrADigestChallenge) {
  for (const bool digest : {false, true}) {
    SCOPED_TRACE(digest ? "Digest" : "Basic");
    StartHost(digest);
    // The counts below start from 1 again for the second scheme.
    logins.clear();
    QuorLoginPirn pirn;
    pirn.Login(kServiceId, kPhone, kPassword);
    ASSERT_TRUE(StepUntil([&] { return logins.size() == 1; }));
    EXPECT_EQ(logins[0], LoginResponse::LoggedIn);
    // The two password logins make up the four requests counted at the end: each goes out once
    // without credentials and once more after the challenge.
    pirn.Login(kServiceId, kPhone, "wrong");
    ASSERT_TRUE(StepUntil([&] { return logins.size() == 2; }));
    EXPECT_EQ(logins[1], LoginResponse::IncorrectCredentials);

    QuorLoginPirnNoPw by_number;
    // This back-end accepts any password for a known number; only the number decides.
    by_number.Login(kServiceId, kPhone, "ignored");
    ASSERT_TRUE(StepUntil([&] { return logins.size() == 3; }));
    EXPECT_EQ(logins[2], LoginResponse::LoggedIn);
    by_number.Login(kServiceId, "+34999999999", "");
    ASSERT_TRUE(StepUntil([&] { return logins.size() == 4; }));
    EXPECT_EQ(logins[3], LoginResponse::IncorrectCredentials);
    // Each login sends its credentials only once challenged.
    EXPECT_EQ(host->RequestCount(LoginPlatform::kPirnPath), 4);
    // Drops this host so that the next pass can start one with the other scheme.
    host.reset();
  }
}

TEST_F(LoginTest, PirnWithTheWrongServicePasswordIsAConnectionError) {
  StartHost(true);
  // Spoils the service's own password, not the user's. The resulting 401 therefore counts as a
  // connection error and does not blame what the user typed.
  UseSettings(host->address(), {{AppSettings::kLoginServicePassword, "Wrong!pw"}});
  QuorLoginPirn pirn;
  pirn.Login(kServiceId, kPhone, kPassword);
  QuorLoginPirnNoPw by_number;
  by_number.Login(kServiceId, kPhone, "");
  ASSERT_TRUE(StepUntil([&] { return logins.size() == 2; }));
  EXPECT_EQ(logins, (std::vector<LoginResponse>{LoginResponse::ConnectionError, LoginResponse::ConnectionError}));
  // Only the password back-end writes its failure.
  EXPECT_TRUE(log.Contains("QuorLoginPirn: the login request ended Finished 401", engine::LogLevel::Error));
  // The line found above has a colon right after QuorLoginPirn, so it does not contain this longer
  // name.
  EXPECT_FALSE(log.Contains("QuorLoginPirnNoPw"));
}

TEST_F(LoginTest, PirnPostsItsFormFieldsInOrderAndTheNumberLoginNoPassword) {
  StartScripted();
  Reply(200, R"({"code": 200, "data": {"user_id": 1}})");
  QuorLoginPirn pirn;
  pirn.Login(kServiceId, kPhone, kPassword);
  ASSERT_TRUE(StepUntil([&] { return logins.size() == 1; }));
  Received got = LastReceived();
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.path, "/login/pirn");
  const std::multimap<std::string, std::string> pirn_fields = {
      {"login", kPhone}, {"password_pirn", PasswordDigest::SaltedHash(kHashSeed, kPassword)}, {"service_id", "110"}};
  // Compares the complete set of fields, so an extra or repeated one fails as well.
  EXPECT_EQ(got.params, pirn_fields);
  EXPECT_EQ(got.cacheControl, "no-cache");

  QuorLoginPirnNoPw by_number;
  // A real password is passed on purpose: the exact comparison below proves that it is not sent.
  by_number.Login(kServiceId, kPhone, kPassword);
  ASSERT_TRUE(StepUntil([&] { return logins.size() == 2; }));
  got = LastReceived();
  EXPECT_EQ(got.path, "/login/msisdn");
  EXPECT_EQ(got.params, (std::multimap<std::string, std::string>{{"msisdn", kPhone}, {"service_id", "110"}}));
  EXPECT_EQ(logins, (std::vector<LoginResponse>{LoginResponse::LoggedIn, LoginResponse::LoggedIn}));
}

TEST_F(LoginTest, PirnOutcomes) {
  StartScripted();
  struct Case {
    int status;
    const char* body;
    LoginResponse outcome;
  };
  // The HTTP status is judged first: 500 and 302 are connection errors even with a body that would
  // otherwise sign in. With status 200 the body must have code 200 and a user_id above 0, so code
  // 401 with user_id 9 is refused. A missing, null, empty or differently shaped body counts as
  // wrong credentials, and unknown fields are ignored.
  const Case cases[] = {
      {200, R"({"code": 200, "error": 0, "data": {"user_id": 1, "userpirn_ticket": "t"}, "extra": 1})",
       LoginResponse::LoggedIn},
      {200, R"({"code": 200, "data": {"user_id": 0}})", LoginResponse::IncorrectCredentials},
      {200, R"({"code": 200, "data": {"user_id": -5}})", LoginResponse::IncorrectCredentials},
      {200, R"({"code": 200})", LoginResponse::IncorrectCredentials},
      {200, R"({"code": 200, "data": null})", LoginResponse::IncorrectCredentials},
      {200, R"({"code": 401, "data": {"user_id": 9}})", LoginResponse::IncorrectCredentials},
      {200, "[]", LoginResponse::IncorrectCredentials},
      {200, "", LoginResponse::IncorrectCredentials},
      {500, R"({"code": 200, "data": {"user_id": 1}})", LoginResponse::ConnectionError},
      {302, R"({"code": 200, "data": {"user_id": 1}})", LoginResponse::ConnectionError},
  };
  QuorLoginPirn pirn;
  QuorLoginPirnNoPw by_number;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    Reply(c.status, c.body);
    logins.clear();
    pirn.Login(kServiceId, kPhone, kPassword);
    by_number.Login(kServiceId, kPhone, "");
    ASSERT_TRUE(StepUntil([&] { return logins.size() == 2; }));
    EXPECT_EQ(logins, (std::vector<LoginResponse>{c.outcome, c.outcome}));
  }
}

TEST_F(LoginTest, PirnNeedsItsSettingsAndRemindsNothing) {
  StartScripted();
  Reply(200, R"({"code": 200, "data": {"user_id": 1}})");
  struct Case {
    const char* key;
    const char* line;
    bool numberLoginToo;
  };
  // The hash seed matters to the password login alone, as the number login sends no hash; in that
  // case one login fails and the other succeeds.
  const Case cases[] = {
      {AppSettings::kLoginHost, "QuorLoginPirn: the setting \"login_host\" is missing", true},
      {AppSettings::kLoginServiceUser, "the setting \"login_service_user\" is missing", true},
      {AppSettings::kLoginServicePassword, "the setting \"login_service_password\" is missing", true},
      {AppSettings::kLoginHashSeed, "QuorLoginPirn: the setting \"login_hash_seed\" is missing", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // An empty value counts as a missing setting.
    UseSettings("https://127.0.0.1:" + std::to_string(scripted->port()), {{c.key, ""}});
    logins.clear();
    log.Clear();
    QuorLoginPirn pirn;
    QuorLoginPirnNoPw by_number;
    pirn.Login(kServiceId, kPhone, kPassword);
    by_number.Login(kServiceId, kPhone, "");
    ASSERT_TRUE(StepUntil([&] { return logins.size() == 2; }));
    // Counted instead of compared in order, so it does not matter which login ends first.
    EXPECT_EQ(std::count(logins.begin(), logins.end(), LoginResponse::ConnectionError), c.numberLoginToo ? 2 : 1);
    EXPECT_TRUE(log.Contains(c.line, engine::LogLevel::Error));
  }

  QuorLoginPirn pirn;
  pirn.RememberPw(kServiceId, kPhone);
  QuorLoginPirnNoPw by_number;
  by_number.RememberPw(kServiceId, kPhone);
  // Gives an unwanted answer time to arrive before the list is checked for being empty.
  StepFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(reminds.empty());
  EXPECT_EQ(pirn.passwordRequest, nullptr);
}

}  // namespace
}  // namespace vitrina
