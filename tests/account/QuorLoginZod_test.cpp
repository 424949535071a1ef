/*
 * Runs QuorLoginZod against a local server and checks which outcome reaches the login and remind
 * subscribers, and what was sent. A test starts either the full host, which can be given faults
 * and counts its requests, or a scripted server that gives the reply set by Reply and shows the
 * request through LastReceived. The server and settings come first, then the back end is built,
 * then Login or RememberPw is called. The call itself raises nothing: outcomes land in logins or
 * reminds while StepUntil steps the runtime, so checks on them follow a wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoginFixture.h"
#include "account/QuorLoginZod.h"
#include "host-common/Fault.h"

namespace vitrina {
namespace {

using accounthost::ZodApi;
using hostcommon::Fault;
using testing::LoginTest;

TEST_F(LoginTest, ZodSignsInAKnownAccountAndRefusesAWrongPassword) {
  StartHost();
  QuorLoginZod zod;
  zod.Login(kServiceId, kPhone, kPassword);
  // The outcome has to wait for a later step. A caller may therefore finish its own work after
  // Login returns without its handler having run in between.
  EXPECT_TRUE(logins.empty()) << "raised inside Login";
  ASSERT_TRUE(StepUntil([&] { return logins.size() == 1; }));
  EXPECT_EQ(logins[0], LoginResponse::LoggedIn);

  // The same back end is used again without clearing logins, so the awaited size grows by one with
  // each finished request: 1, 2, then 3.
  zod.Login(kServiceId, kPhone, std::string(kPassword) + "x");
  ASSERT_TRUE(StepUntil([&] { return logins.size() == 2; }));
  EXPECT_EQ(logins[1], LoginResponse::IncorrectCredentials);

  // An unknown number gives the same outcome as a wrong password, so a subscriber cannot tell
  // which of the two was wrong.
  zod.Login(kServiceId, "+34999999999", kPassword);
  ASSERT_TRUE(StepUntil([&] { return logins.size() == 3; }));
  EXPECT_EQ(logins[2], LoginResponse::IncorrectCredentials);
  EXPECT_TRUE(reminds.empty());
}

TEST_F(LoginTest, ZodRemindKnowsOnlyKnownNumbers) {
  StartHost();
  QuorLoginZod zod;
  zod.RememberPw(kServiceId, "+34999999999");
  ASSERT_TRUE(StepUntil([&] { return reminds.size() == 1; }));
  EXPECT_EQ(reminds[0], RememberResponse::IncorrectCredentials);
  zod.RememberPw(kServiceId, kPhone);
  ASSERT_TRUE(StepUntil([&] { return reminds.size() == 2; }));
  EXPECT_EQ(reminds[1], RememberResponse::Remembered);
  EXPECT_TRUE(logins.empty());
}

TEST_F(LoginTest, ZodWithTheWrongApiPasswordIsAConnectionError) {
  StartHost();
  // Only the client's setting changes; the host still expects the right password. The settings are
  // replaced before the back end is built.
  UseSettings(host->address(), {{AppSettings::kAccountApiPassword, "Wrong0Password00"}});
  QuorLoginZod zod;
  zod.Login(kServiceId, kPhone, kPassword);
  ASSERT_TRUE(StepUntil([&] { return logins.size() == 1; }));
  // The 401 rejects the app's own API credentials, not those the user typed, so it must not be
  // shown as IncorrectCredentials.
  EXPECT_EQ(logins[0], LoginResponse::ConnectionError);
  EXPECT_TRUE(log.Contains("QuorLoginZod: the login request ended Finished 401", engine::LogLevel::Error));
}

TEST_F(LoginTest, ZodSendsBasicCredentialsAndEncodesThePhoneNumberAndPassword) {
  StartScripted();
  // The outcome of this reply is not checked here, since the test is about the request. The same
  // reply also answers the remind further down.
  Reply(200, "[]");
  QuorLoginZod zod;
  // The address is already put together once the back end is built, before any Login, which is why
  // settings must be in place by then.
  EXPECT_EQ(zod.LOGINURL, "https://127.0.0.1:" + std::to_string(scripted->port()) + QuorLoginZod::kLoginPath);
  zod.Login(kServiceId, kPhone, kPassword);
  ASSERT_TRUE(StepUntil([&] { return logins.size() == 1; }));
  Received got = LastReceived();
  EXPECT_EQ(got.method, "GET");
  EXPECT_EQ(got.path, "/public/zod/api/account/110");
  // Exactly the two keys, each with its value intact: the "&", "#" and "=" of the password
  // were encoded, and so was the "+" of the number (a raw "+" would arrive as a space).
  const std::multimap<std::string, std::string> expected = {{"msisdn", kPhone}, {"password", kPassword}};
  EXPECT_EQ(got.params, expected);
  // Basic authorization is the user and password joined by a colon and then Base64 encoded. The
  // user here equals the built-in value of account_api_user.
  EXPECT_EQ(got.authorization, "Basic " + accounthost::Digests::Base64("pirnsmcm:" + std::string(kApiPassword)));
  EXPECT_EQ(got.cacheControl, "no-cache");
  EXPECT_TRUE(zod.loginRequest->sensitive());

  zod.RememberPw(kServiceId, kPhone);
  ASSERT_TRUE(StepUntil([&] { return reminds.size() == 1; }));
  got = LastReceived();
  EXPECT_EQ(got.path, "/public/zod/api/account-remind/110");
  // The whole map is compared, so a remind that also sent a password or any further key would
  // fail.
  EXPECT_EQ(got.params, (std::multimap<std::string, std::string>{{"msisdn", kPhone}}));
  EXPECT_TRUE(log.Contains("/public/zod/api/account-remind/110 -> Finished 200"));
}

// The status is judged before the body: 401 with "[{}]" is a ConnectionError although the same
// body with 200 signs in. With 200, the body must be a JSON array with an element that can be
// read. An empty object is enough, so no field is required, but a field of the wrong type, such as
// credits given as "many", turns the answer into IncorrectCredentials.
TEST_F(LoginTest, ZodLoginOutcomes) {
  StartScripted();
  struct Case {
    int status;
    const char* body;
    LoginResponse outcome;
  };
  const Case cases[] = {
      {200, "[]", LoginResponse::IncorrectCredentials},
      {200, R"([{"id": "7", "password": "p", "msisdn": "+34600", "register_date": "x", "termination_date": null,
               "credits": 3, "status": "active", "login": "l", "product_id": 1}])",
       LoginResponse::LoggedIn},
      {200, R"([{}, {"credits": 1}])", LoginResponse::LoggedIn},
      {200, R"([{"credits": "many"}])", LoginResponse::IncorrectCredentials},
      {200, R"({"id": "7"})", LoginResponse::IncorrectCredentials},
      {200, "not json", LoginResponse::IncorrectCredentials},
      {200, "", LoginResponse::IncorrectCredentials},
      {204, "", LoginResponse::ConnectionError},
      {401, "[{}]", LoginResponse::ConnectionError},
      {404, "[]", LoginResponse::ConnectionError},
      {500, "[{}]", LoginResponse::ConnectionError},
  };
  // One back end serves all the rows, so a row also shows that nothing from the previous reply
  // changes the next outcome.
  QuorLoginZod zod;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    Reply(c.status, c.body);
    // Emptied before the call, so that the wait below ends on this row's outcome and not on the
    // one before.
    logins.clear();
    zod.Login(kServiceId, kPhone, kPassword);
    ASSERT_TRUE(StepUntil([&] { return !logins.empty(); }));
    // Comparing the whole list also catches an outcome that was raised twice in the same step.
    EXPECT_EQ(logins, std::vector<LoginResponse>{c.outcome});
  }
  EXPECT_TRUE(log.Contains("QuorLoginZod: the login request ended Finished 500", engine::LogLevel::Error));
}

// Success is a 204; a 200 with an empty body or "{}" is a ConnectionError. The unknown-number
// answer is recognised by its body, with 404 and 200 alike, and needs both result_code "error" and
// the exact message: "user not found" in lower case does not match and falls back to
// ConnectionError.
TEST_F(LoginTest, ZodRemindOutcomes) {
  StartScripted();
  struct Case {
    int status;
    const char* body;
    RememberResponse outcome;
  };
  const Case cases[] = {
      {204, "", RememberResponse::Remembered},
      {200, "", RememberResponse::ConnectionError},
      {200, "{}", RememberResponse::ConnectionError},
      {404, R"({"result_code": "error", "message": "User not found"})", RememberResponse::IncorrectCredentials},
      {200, R"({"result_code": "error", "message": "User not found"})", RememberResponse::IncorrectCredentials},
      {404, R"({"result_code": "error", "message": "User blocked"})", RememberResponse::ConnectionError},
      {404, R"({"result_code": "ok", "message": "User not found"})", RememberResponse::ConnectionError},
      {404, R"({"result_code": "error", "message": "user not found"})", RememberResponse::ConnectionError},
      {500, "<html>", RememberResponse::ConnectionError},
  };
  QuorLoginZod zod;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    Reply(c.status, c.body);
    reminds.clear();
    zod.RememberPw(kServiceId, kPhone);
    ASSERT_TRUE(StepUntil([&] { return !reminds.empty(); }));
    EXPECT_EQ(reminds, std::vector<RememberResponse>{c.outcome});
  }
  EXPECT_TRUE(logins.empty());
}

TEST_F(LoginTest, ASecondRequestWhileTheFirstIsInFlightSendsNothing) {
  StartHost();
  // The delay keeps the first request in flight while the second call is made. It applies to one
  // request only, so the later logins in this test are answered without it.
  host->SetFault(ZodApi::kLoginPath, "", Fault::Parse("delay:400,times:1"));
  host->SetFault(ZodApi::kRemindPath, "", Fault::Parse("delay:400,times:1"));
  QuorLoginZod zod;
  zod.Login(kServiceId, kPhone, kPassword);
  zod.Login(kServiceId, kPhone, kPassword);
  // A remind runs beside a login, but not beside another remind.
  zod.RememberPw(kServiceId, kPhone);
  zod.RememberPw(kServiceId, kPhone);
  ASSERT_TRUE(StepUntil([&] { return logins.size() == 1 && reminds.size() == 1; }));
  // Both outcomes are in by now; the extra stepping gives an unwanted second one time to show up
  // before the lists and counts are compared.
  StepFor(std::chrono::milliseconds(300));
  EXPECT_EQ(logins, std::vector<LoginResponse>{LoginResponse::LoggedIn});
  EXPECT_EQ(reminds, std::vector<RememberResponse>{RememberResponse::Remembered});
  EXPECT_EQ(host->RequestCount(ZodApi::kLoginPath), 1);
  EXPECT_EQ(host->RequestCount(ZodApi::kRemindPath), 1);

  // Finished, it no longer blocks; nor does a request that is only queued.
  zod.Login(kServiceId, kPhone, kPassword);
  ASSERT_TRUE(StepUntil([&] { return logins.size() == 2; }));
  EXPECT_EQ(host->RequestCount(ZodApi::kLoginPath), 2);
  // Puts a request that was created but never sent in the place of the finished one. Login must
  // look at the state of the request, not merely at whether there is one, or it would be blocked
  // here for good.
  zod.loginRequest = runtime.Service<net::HttpClient>()->Create(host->address(), net::Method::Get, nullptr);
  zod.Login(kServiceId, kPhone, kPassword);
  ASSERT_TRUE(StepUntil([&] { return logins.size() == 3; }));
  EXPECT_EQ(host->RequestCount(ZodApi::kLoginPath), 3);
}

TEST_F(LoginTest, TwoBackEndsRunSideBySideAndEverySubscriberHearsBoth) {
  StartHost();
  std::vector<LoginResponse> second;
  // OnLogin is static, so this handler and the fixture's own hear the outcomes of both back ends.
  const auto token = QuorLogin::OnLogin.Subscribe([&](LoginResponse r) { second.push_back(r); });
  QuorLoginZod first_backend, second_backend;
  first_backend.Login(kServiceId, kPhone, kPassword);
  second_backend.Login(kServiceId, kPhone, "wrong");
  ASSERT_TRUE(StepUntil([&] { return logins.size() == 2; }));
  // The handler writes to the local list by reference, so it must be gone from the static event
  // before that list is destroyed.
  QuorLogin::OnLogin.Unsubscribe(token);
  EXPECT_EQ(second, logins);
  // The two requests run at once and may finish in either order, so the outcomes are counted
  // rather than compared by position.
  EXPECT_EQ(std::count(logins.begin(), logins.end(), LoginResponse::LoggedIn), 1);
  EXPECT_EQ(std::count(logins.begin(), logins.end(), LoginResponse::IncorrectCredentials), 1);
}

TEST_F(LoginTest, AStalledHostEndsInAConnectionErrorAfterTheTimeOut) {
  StartHost();
  host->SetFault(ZodApi::kLoginPath, "", Fault::Parse("stall"));
  // A remind's 204 has no body to hold back: its reply is held back whole instead.
  host->SetFault(ZodApi::kRemindPath, "", Fault::Parse("delay:5000"));
  QuorLoginZod zod;
  // Long enough for a TLS handshake under the sanitizers on a loaded machine, which the connect
  // time-out also covers.
  zod.SetRequestTimeout(std::chrono::milliseconds(1000));
  const auto start = std::chrono::steady_clock::now();
  zod.Login(kServiceId, kPhone, kPassword);
  ASSERT_TRUE(StepUntil([&] { return logins.size() == 1; }));
  // The lower bound shows that the request really waited for its time-out; a refused connection
  // would also give a ConnectionError, but at once.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_EQ(logins[0], LoginResponse::ConnectionError);
  const std::string state(net::ToString(zod.loginRequest->state()));
  // The connect time-out and the one for the whole request can both be the first to fire, so
  // either state is accepted, and the log line must name the one that occurred.
  EXPECT_TRUE(state == "TimedOut" || state == "ConnectionTimedOut") << state;
  EXPECT_TRUE(log.Contains("QuorLoginZod: the login request ended " + state, engine::LogLevel::Error));

  // The remind's delay of 5000 ms is longer than the 1000 ms time-out, so it too ends without a
  // reply.
  zod.RememberPw(kServiceId, kPhone);
  ASSERT_TRUE(StepUntil([&] { return reminds.size() == 1; }));
  EXPECT_EQ(reminds[0], RememberResponse::ConnectionError);
  EXPECT_EQ(logins.size(), 1u) << "a remind raised OnLogin";
  host->ClearFaults();
  host->Stop();
}

TEST_F(LoginTest, AnUntrustedCertificateEndsTheRequestBeforeItIsSent) {
  // The right address, but a validity that began 48 hours ago and ended 24 hours ago.
  ca.WriteServer(dir / "expired.pem", dir / "expired.key", "IP:127.0.0.1", -std::chrono::hours(48),
                 -std::chrono::hours(24));
  // In date, but issued for a name other than the address the client connects to.
  ca.WriteServer(dir / "other.pem", dir / "other.key", "DNS:vitrina.invalid");
  // The right address, but signed by itself instead of by the test authority.
  hostcommon::TestCa::WriteSelfSigned(dir / "self.pem", dir / "self.key", "IP:127.0.0.1");
  for (const char* certificate : {"self", "expired", "other"}) {
    SCOPED_TRACE(certificate);
    StartScripted(certificate);
    logins.clear();
    reminds.clear();
    QuorLoginZod zod;
    zod.Login(kServiceId, kPhone, kPassword);
    zod.RememberPw(kServiceId, kPhone);
    ASSERT_TRUE(StepUntil([&] { return logins.size() == 1 && reminds.size() == 1; }));
    EXPECT_EQ(logins[0], LoginResponse::ConnectionError);
    EXPECT_EQ(reminds[0], RememberResponse::ConnectionError);
    // The certificate is checked during the TLS handshake, so the phone number, password and API
    // credentials must not have left the client.
    EXPECT_EQ(LastReceived().count, 0) << "a request reached the host";
    scripted->Stop();
  }
}

TEST_F(LoginTest, AMissingSettingIsAConnectionErrorNamingIt) {
  StartScripted();
  // This reply would mean LoggedIn, so a ConnectionError below cannot have come from the server's
  // answer.
  Reply(200, "[{}]");
  struct Case {
    const char* key;
    const char* value;
    const char* line;
  };
  const Case cases[] = {
      {AppSettings::kAccountHost, "", "QuorLoginZod: the setting \"account_host\" is missing"},
      {AppSettings::kAccountHost, "http://127.0.0.1:1", "\"account_host\" is not an https:// address"},
      {AppSettings::kAccountApiUser, "", "QuorLoginZod: the setting \"account_api_user\" is missing"},
      {AppSettings::kAccountApiPassword, "", "QuorLoginZod: the setting \"account_api_password\" is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Each row starts again from a working address and overrides one key, so an earlier row's bad
    // value does not carry over.
    UseSettings("https://127.0.0.1:" + std::to_string(scripted->port()), {{c.key, c.value}});
    logins.clear();
    reminds.clear();
    log.Clear();
    QuorLoginZod zod;
    zod.Login(kServiceId, kPhone, kPassword);
    zod.RememberPw(kServiceId, kPhone);
    // Even when no request can be made, the outcome comes in a later step, just as it does for a
    // real reply.
    EXPECT_TRUE(logins.empty() && reminds.empty()) << "raised inside the call";
    ASSERT_TRUE(StepUntil([&] { return logins.size() == 1 && reminds.size() == 1; }));
    EXPECT_EQ(logins[0], LoginResponse::ConnectionError);
    EXPECT_EQ(reminds[0], RememberResponse::ConnectionError);
    EXPECT_TRUE(log.Contains(c.line, engine::LogLevel::Error));
  }
  EXPECT_EQ(LastReceived().count, 0);
}

}  // namespace
}  // namespace vitrina
