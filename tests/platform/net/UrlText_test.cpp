/*
 * Checks the URL text helpers against tables of input and expected output: redaction, which keeps
 * a URL readable while hiding secret values, and percent and form encoding with a strict decoder.
 * Table rows stream their input into the failure message, so a failing row identifies itself. The
 * tests share no state.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/net/UrlEncoding.h"
#include "platform/net/UrlRedaction.h"

namespace vitrina::net {
namespace {

TEST(UrlRedactionTest, HidesTheValuesOfKeysSecretsPasswordsAndTokens) {
  struct Case {
    const char* url;
    const char* redacted;
  };
  // The rows fix the matching rule: case is ignored, and `monkey` is masked while `keyword` is
  // not. An escaped name such as `api%5Fkey` is masked but printed still escaped. A key without
  // `=` has no value to hide and stays as it is.
  const Case cases[] = {
      {"http://h/Rubric/List.json?api_key=key_abcde&api_secret_key=0123abcd&p=all&cmp=2779",
       "http://h/Rubric/List.json?api_key=***&api_secret_key=***&p=all&cmp=2779"},
      {"https://h/account/110?msisdn=%2B34600&password=a%26b", "https://h/account/110?msisdn=***&password=***"},
      {"https://h/account-remind/110?MSISDN=%2B34600", "https://h/account-remind/110?MSISDN=***"},
      {"http://h/x?TOKEN=t&Secret=s&access_token=a&apikey=k&pw=1&monkey=2&keyword=3",
       "http://h/x?TOKEN=***&Secret=***&access_token=***&apikey=***&pw=***&monkey=***&keyword=3"},
      {"http://h/x?api%5Fkey=k&empty=&password", "http://h/x?api%5Fkey=***&empty=&password"},
      {"https://user:hunter2@h:8443/p?q=1", "https://user:***@h:8443/p?q=1"},
      {"http://h/p#access_token=abc&state=1", "http://h/p#access_token=***&state=1"},
      {"http://h/plain/path", "http://h/plain/path"},
      {"not an address?secret=1", "not an address?secret=***"},
  };
  for (const Case& c : cases) EXPECT_EQ(RedactUrl(c.url), c.redacted) << c.url;
}

TEST(UrlRedactionTest, HostAndPathDropsUserInformationQueryAndFragment) {
  struct Case {
    const char* url;
    const char* kept;
  };
  // An `@` ends user information only when it comes before the path, so `a@b` inside a path
  // survives. The port is kept.
  const Case cases[] = {
      {"https://h:8443/account/110?msisdn=%2B34600&password=x", "https://h:8443/account/110"},
      {"https://user:pw@h/p#frag", "https://h/p"},
      {"https://user@h?q=1", "https://h"},
      {"http://h/a@b/c?d", "http://h/a@b/c"},
      {"no scheme/p?q", "no scheme/p"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostAndPath(c.url), c.kept) << c.url;
}

TEST(UrlEncodingTest, EncodesEverythingButUnreservedCharacters) {
  EXPECT_EQ(PercentEncode("+34 600-1_2.3~"), "%2B34%20600-1_2.3~");
  // Encoding works on bytes: `é` is two in UTF-8, so it becomes two escapes.
  EXPECT_EQ(PercentEncode("a&b#c=d/é"), "a%26b%23c%3Dd%2F%C3%A9");
  EXPECT_EQ(FormEncode({{"login", "+34600"}, {"password pirn", "x&y"}, {"service_id", ""}}),
            "login=%2B34600&password%20pirn=x%26y&service_id=");
}

TEST(UrlEncodingTest, DecodesWhatItEncodesAndRefusesBrokenEscapes) {
  // Reused on purpose: the empty text comes last, so `out` must be replaced, not appended to.
  std::string out;
  for (const char* text : {"+34 600-1_2.3~", "a&b#c=d/é", "/tmp/a cover.jpg", ""}) {
    EXPECT_TRUE(PercentDecode(PercentEncode(text), out)) << text;
    EXPECT_EQ(out, text);
  }
  // A plus sign is not read as a space, and lower-case hex digits are accepted.
  EXPECT_TRUE(PercentDecode("a+b%2b", out));
  EXPECT_EQ(out, "a+b+");
  // `%00` has valid digits but is refused all the same, as a NUL would end a C string early.
  for (const char* broken : {"%", "%2", "a%zz", "%00", "x%4"}) EXPECT_FALSE(PercentDecode(broken, out)) << broken;
}

}  // namespace
}  // namespace vitrina::net
