#include <gtest/gtest.h>

#include "CommandLine.h"

namespace vitrina {
namespace {

TEST(CommandLineTest, ReadsEveryOption) {
  const auto parsed = CommandLine::Parse({"--data-dir", "D", "--settings", "S.json", "--headless", "--frames", "3",
                                          "--until-refreshed"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->dataDir, std::filesystem::path("D"));
  EXPECT_EQ(parsed.options->settingsFile, std::filesystem::path("S.json"));
  EXPECT_TRUE(parsed.options->headless);
  EXPECT_EQ(parsed.options->frames, 3);
  EXPECT_TRUE(parsed.options->untilRefreshed);
  EXPECT_FALSE(parsed.options->help);
}

TEST(CommandLineTest, RejectsBadInputWithAReason) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "0"}, {"--frames", "-2"}, {"--frames", "3x"}, {"--data-dir"}, {"--bogus"}};
  for (const auto& args : bad) {
    const auto parsed = CommandLine::Parse(args);
    EXPECT_FALSE(parsed.options) << args[0];
    EXPECT_FALSE(parsed.error.empty()) << args[0];
  }
}

}  // namespace
}  // namespace vitrina
