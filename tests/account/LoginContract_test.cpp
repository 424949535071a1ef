/*
 * Checks the rules of signing in that need no server: how a phone number is normalised, how
 * outcome events reach subscribers, how the services document is read and which settings are
 * reported as unusable. The table-driven tests put the input in the failure message, so a failing
 * row can be told apart. QuorLogin's events are static and outlive a test, so the event test has
 * to remove the subscribers it adds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "account/LoginSettings.h"
#include "account/QuorLogin.h"
#include "account/ServicesResponse.h"
#include "platform/net/JsonMapping.h"
#include "util/AppSettings.h"

namespace vitrina {
namespace {

TEST(QuorLoginTest, PrependPrefixGivesTheInternationalForm) {
  struct Case {
    const char* typed;
    const char* normalised;
  };
  // A number that starts with +34 is kept, a leading 0034 is replaced by +34, and other text gets
  // +34 in front. The comparison is purely textual: "34600111222" has neither prefix and becomes
  // "+3434600111222", a leading space prevents a match, and "003" is too short to match 0034.
  const Case cases[] = {
      {"600111222", "+34600111222"},      {"0034600111222", "+34600111222"}, {"+34600111222", "+34600111222"},
      {"34600111222", "+3434600111222"},  {"", "+34"},                       {"0034", "+34"},
      {" 600 111 222", "+34 600 111 222"}, {"+33600111222", "+34+33600111222"}, {"00346", "+346"},
      {"003", "+34003"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuorLogin::PrependPrefix(c.typed, "+34", "0034"), c.normalised) << c.typed;
}

TEST(QuorLoginTest, EventsStartWithOneSubscriberAndCallTheRestInOrder) {
  // Each event has one subscriber from the start, so the count is 1 and not 0. This also fails if
  // an earlier test in the same process left a subscriber behind.
  EXPECT_EQ(QuorLogin::OnLogin.Count(), 1u);
  EXPECT_EQ(QuorLogin::OnRememberPw.Count(), 1u);
  QuorLogin::OnLogin.Raise(LoginResponse::LoggedIn);  // harmless with no one listening

  std::vector<std::string> calls;
  // Only the address of owner matters: it marks the subscriptions made here for removal below.
  const int owner = 0;
  const auto first = [&](LoginResponse r) { calls.push_back("first " + std::string(ToString(r))); };
  QuorLogin::OnLogin.Subscribe(first, &owner);
  QuorLogin::OnLogin.Subscribe([&](LoginResponse) {
    calls.push_back("second");
    // Subscribing during a raise must not extend that raise, which is why "late" is absent from
    // the expected calls.
    QuorLogin::OnLogin.Subscribe([&](LoginResponse) { calls.push_back("late"); }, &owner);
  }, &owner);
  // The same function subscribed twice is called twice, each time at its own place in the order.
  QuorLogin::OnLogin.Subscribe(first, &owner);
  QuorLogin::OnLogin.Raise(LoginResponse::ConnectionError);
  // Repeats until nothing with this owner is left, including the "late" subscriber added during
  // the raise. The lambdas refer to locals of this test, so none may stay subscribed after it.
  while (QuorLogin::OnLogin.Unsubscribe(static_cast<const void*>(&owner))) {
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"first ConnectionError", "second", "first ConnectionError"}));
  EXPECT_EQ(QuorLogin::OnLogin.Count(), 1u);
}

TEST(QuorServiceTest, TheLoginTypeComesFromTheExactMethodName) {
  struct Case {
    const char* json;
    QuorService::LoginType type;
  };
  // Names match by exact case. An absent, null, empty or unknown name falls back to login, so
  // "Login" gives login through the fallback and not through a match.
  const Case cases[] = {
      {R"({})", QuorService::LoginType::login},
      {R"({"loginMethod": null})", QuorService::LoginType::login},
      {R"({"loginMethod": "login"})", QuorService::LoginType::login},
      {R"({"loginMethod": "MSISDN"})", QuorService::LoginType::MSISDN},
      {R"({"loginMethod": "zod"})", QuorService::LoginType::zod},
      {R"({"loginMethod": "Login"})", QuorService::LoginType::login},
      {R"({"loginMethod": "ZOD"})", QuorService::LoginType::login},
      {R"({"loginMethod": "msisdn"})", QuorService::LoginType::login},
      {R"({"loginMethod": ""})", QuorService::LoginType::login},
  };
  for (const Case& c : cases) EXPECT_EQ(net::FromJson<QuorService>(c.json).loginType(), c.type) << c.json;
}

TEST(ServicesResponseTest, ReadsTheDocumentByExactKeysAndPicksACountry) {
  // The ES entry has both "GAId" and "gaid"; the check that GAId is still "UA-1" shows that keys
  // differing only in case are kept apart.
  const auto document = net::FromJson<ServicesResponse>(R"({
    "code": 200, "error": 0,
    "data": {
      "ES": {"cgvUrl": "https://web/cgv", "countryCode": "ES", "emailContact": "e@x", "GAId": "UA-1",
             "serviceId": "110", "nameRelatedService": "r", "nameInTheApp": "Vitrina", "tesselCmpId": "2779",
             "tesselCty": "ES", "tesselLng": "ES", "forgotPasswordLink": "f", "loginMethod": "zod",
             "accountCreationUrl": "a", "phoneContact": "900", "ShowCreateAccountLink": "true",
             "ShowForgotPasswordLink": "false", "gaid": "ignored"},
      "FR": {"countryCode": "FR"}, "PL": {"countryCode": "PL"}, "BR": {"countryCode": "BR"},
      "MX": {"countryCode": "MX"}, "AR": {"countryCode": "AR"},
      "smartconfig_data": {"version": "7"}
    }})");
  // data is dereferenced next, so the test has to stop here when it is absent.
  ASSERT_TRUE(document.data);
  const QuorService& es = document.data->ES;
  EXPECT_EQ(es.cgvUrl, "https://web/cgv");
  EXPECT_EQ(es.GAId, "UA-1");
  EXPECT_EQ(es.serviceId, "110");
  EXPECT_EQ(es.tesselCmpId, "2779");
  // The two flags are text in the document and are compared as text, not as booleans.
  EXPECT_EQ(es.ShowCreateAccountLink, "true");
  EXPECT_EQ(es.ShowForgotPasswordLink, "false");
  EXPECT_EQ(es.loginType(), QuorService::LoginType::zod);
  EXPECT_EQ(document.data->smartconfig_data.version, "7");

  struct Case {
    std::optional<std::string> country;
    const char* chosen;
  };
  // An exact code picks its own entry; a lower-case, unknown, empty or absent code falls back to
  // FR.
  const Case cases[] = {{"ES", "ES"}, {"PL", "PL"}, {"BR", "BR"}, {"MX", "MX"}, {"AR", "AR"}, {"FR", "FR"},
                        {"es", "FR"}, {"DE", "FR"}, {"", "FR"},   {std::nullopt, "FR"}};
  for (const Case& c : cases) {
    const std::optional<QuorService> service = document.GetCountryService(c.country);
    ASSERT_TRUE(service) << c.country.value_or("none");
    EXPECT_EQ(service->countryCode, c.chosen) << c.country.value_or("none");
  }
  // Without data there is no FR entry to fall back on, so the result is empty.
  EXPECT_FALSE(net::FromJson<ServicesResponse>(R"({"code": 500, "error": 1})").GetCountryService("ES"));
  // A number is not converted to text: serviceId 110 without quotes throws, where "110" above was
  // accepted.
  EXPECT_THROW(net::FromJson<ServicesResponse>(R"({"data": {"ES": {"serviceId": 110}}})"), net::JsonMappingError);
}

TEST(LoginSettingsTest, NamesEachMissingSettingAndEachHostThatIsNotHttps) {
  AppSettings settings;
  std::vector<std::string> problems = LoginSettings::Problems(settings);
  // Stops the test on a wrong count, because problems[4] is read below.
  ASSERT_EQ(problems.size(), 5u);  // the two users have built-in values
  EXPECT_EQ(problems[0], "the setting \"account_host\" is missing; signing in needs it");
  EXPECT_NE(problems[4].find("\"login_hash_seed\""), std::string::npos);

  settings.Set(AppSettings::kAccountHost, "https://accounts.example");
  settings.Set(AppSettings::kAccountApiPassword, "p");
  // The one wrong value among the five: the host is present but uses http, so the report moves
  // from missing settings to this single scheme problem.
  settings.Set(AppSettings::kLoginHost, "http://login.example");
  settings.Set(AppSettings::kLoginServicePassword, "p");
  settings.Set(AppSettings::kLoginHashSeed, "s");
  problems = LoginSettings::Problems(settings);
  EXPECT_EQ(problems, std::vector<std::string>{
                          "the setting \"login_host\" is not an https:// address; signing in needs one"});
}

}  // namespace
}  // namespace vitrina
