/*
 * Exercises AppSettings through its built-in values, files loaded from disk and text parsed in
 * memory. Load and Parse both hand back a result whose settings are empty when the input is
 * refused, with the reason in its error text; Load's result also carries a warning, checked here
 * for file permissions. The file tests write into a temporary folder, while the syntax and
 * time-out tests pass text straight to Parse.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/FileContents.h"
#include "support/TempDir.h"
#include "util/AppSettings.h"

namespace vitrina {
namespace {

TEST(AppSettingsTest, BuiltInValuesAreOnlyTheTwoServiceUsers) {
  AppSettings settings;
  EXPECT_EQ(settings.Get(AppSettings::kAccountApiUser), "pirnsmcm");
  EXPECT_EQ(settings.Get(AppSettings::kLoginServiceUser), "fml_vonit");
  EXPECT_FALSE(settings.Get(AppSettings::kContentHost));
  EXPECT_FALSE(settings.Get(AppSettings::kAccountApiPassword));
}

// The mode is set explicitly before each load, so the outcome doesn't depend on the umask: 0600
// gives no warning, 0644 adds read access for group and others.
TEST(AppSettingsTest, LoadsAFileAndWarnsWhenOthersCanReadIt) {
  testing::TempDir dir;
  const auto file = dir / "settings.json";
  testing::WriteFile(file, R"({"content_host": "http://127.0.0.1:8080", "account_api_user": "other"})");
  ::chmod(file.c_str(), 0600);
  auto loaded = AppSettings::Load(file, true);
  ASSERT_TRUE(loaded.settings) << loaded.error;
  EXPECT_EQ(loaded.settings->Get(AppSettings::kContentHost), "http://127.0.0.1:8080");
  EXPECT_EQ(loaded.settings->Get(AppSettings::kAccountApiUser), "other");
  EXPECT_TRUE(loaded.warning.empty());

  ::chmod(file.c_str(), 0644);
  loaded = AppSettings::Load(file, true);
  EXPECT_NE(loaded.warning.find("readable by other users"), std::string::npos);
}

TEST(AppSettingsTest, BadFilesAreErrorsThatNameTheFileOrKey) {
  testing::TempDir dir;
  const auto file = dir / "settings.json";
  // The second argument decides what an absent file means: false accepts it, true makes it an
  // error naming the path.
  EXPECT_TRUE(AppSettings::Load(file, false).settings) << "an absent default file means built-in values";
  EXPECT_NE(AppSettings::Load(file, true).error.find(file.string()), std::string::npos);

  // Valid JSON, so this gets past the syntax check and fails on the top-level type.
  testing::WriteFile(file, "[1, 2]");
  EXPECT_NE(AppSettings::Load(file, true).error.find("not a JSON object"), std::string::npos);
  testing::WriteFile(file, R"({"content_host": 5})");
  EXPECT_NE(AppSettings::Load(file, true).error.find("\"content_host\""), std::string::npos);
}

TEST(AppSettingsTest, ASyntaxErrorIsReportedWithItsLineAndColumn) {
  struct Case {
    const char* text;
    const char* position;
  };
  for (const Case& c : {Case{"{\"content_host\": \"x\",\n  \"web_host\" \"y\"}", "line 2, column 14"},
                        Case{"{\"content_host\": \"x\"}\n}", "line 2, column 1"},
                        Case{"{\"content_host\":\n", "line 2, column 1"}}) {
    SCOPED_TRACE(c.text);
    const std::string error = AppSettings::Parse(c.text, "settings.json").error;
    EXPECT_NE(error.find("settings.json is not valid JSON at " + std::string(c.position)), std::string::npos) << error;
  }
}

TEST(AppSettingsTest, TheTimeOutsAreWholeSecondsAboveZero) {
  EXPECT_EQ(AppSettings().ContentRequestTimeout(), std::chrono::seconds(60));
  EXPECT_EQ(AppSettings().StreamStallTimeout(), std::chrono::seconds(15));
  const AppSettings::LoadResult set =
      AppSettings::Parse(R"({"content_request_timeout_s": "5", "stream_stall_timeout_s": "7"})", "s");
  EXPECT_EQ(set.settings->ContentRequestTimeout(), std::chrono::seconds(5));
  EXPECT_EQ(set.settings->StreamStallTimeout(), std::chrono::seconds(7));
  for (const std::string key : {"content_request_timeout_s", "stream_stall_timeout_s"}) {
    // Zero, a sign, a fraction, a unit, a leading space, letters and a number beyond 32 bits each
    // fail the whole parse instead of falling back to the default.
    for (const char* bad : {"0", "-3", "1.5", "5s", " 5", "abc", "99999999999"}) {
      SCOPED_TRACE(key + " " + bad);
      const AppSettings::LoadResult parsed = AppSettings::Parse("{\"" + key + "\": \"" + bad + "\"}", "s");
      EXPECT_FALSE(parsed.settings);
      EXPECT_NE(parsed.error.find("\"" + key + "\""), std::string::npos) << parsed.error;
    }
  }
}

}  // namespace
}  // namespace vitrina
