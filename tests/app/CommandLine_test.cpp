/*
 * Checks that CommandLine::Parse gives either filled options or an error text without options. No
 * arguments at all is valid input and gives the defaults.
 */
#include <gtest/gtest.h>

#include "CommandLine.h"

namespace vitrina {
namespace {

TEST(CommandLineTest, ReadsEveryOption) {
  const auto parsed = CommandLine::Parse({"--data-dir", "D", "--settings", "S.json", "--headless", "--frames", "3",
                                          "--until-refreshed", "--screen", "720x1280", "--gallery", "--font", "F.ttf",
                                          "--screenshot", "shot.png"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->dataDir, std::filesystem::path("D"));
  EXPECT_EQ(parsed.options->settingsFile, std::filesystem::path("S.json"));
  EXPECT_TRUE(parsed.options->headless);
  EXPECT_EQ(parsed.options->frames, 3);
  EXPECT_TRUE(parsed.options->untilRefreshed);
  EXPECT_FALSE(parsed.options->help);
  // The one argument "720x1280" is split at the "x" into width and height.
  EXPECT_EQ(parsed.options->screenWidth, 720);
  EXPECT_EQ(parsed.options->screenHeight, 1280);
  EXPECT_TRUE(parsed.options->gallery);
  EXPECT_EQ(parsed.options->fontFile, std::filesystem::path("F.ttf"));
  EXPECT_EQ(parsed.options->screenshotFile, std::filesystem::path("shot.png"));
  EXPECT_EQ(CommandLine::Parse({}).options->screenWidth, 1080) << "portrait 1080x1920 by default";
}

TEST(CommandLineTest, RejectsBadInputWithAReason) {
  // The rows cover an option at the end without its value, counts and sizes that are zero or
  // negative, a size lacking one side, an unknown option, and digits followed by other characters:
  // "3x" must not be read as 3, nor "10x10y" as 10 by 10.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "0"}, {"--frames", "-2"}, {"--frames", "3x"}, {"--data-dir"}, {"--bogus"},
      {"--screen", "1080"}, {"--screen", "0x100"}, {"--screen", "10x-5"}, {"--screen", "10x10y"}, {"--screen", "x10"}, {"--font"}};
  for (const auto& args : bad) {
    const auto parsed = CommandLine::Parse(args);
    EXPECT_FALSE(parsed.options) << args[0];
    EXPECT_FALSE(parsed.error.empty()) << args[0];
  }
}

}  // namespace
}  // namespace vitrina
