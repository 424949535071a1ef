#include "platform/os/Browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/engine/Log.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina::os {
namespace {

// Relies on no opener being set when it starts.
TEST(BrowserTest, WithoutAnOpenerOneInformationLineNamesTheAddress) {
  engine::LogCapture log;
  Browser::OpenURL("https://web.example/condiciones");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
  EXPECT_NE(log.lines()[0].text.find("https://web.example/condiciones"), std::string::npos);
}

// The system opener gets the whole address as its only argument, with no shell to read the
// characters a shell would act on, and the call does not wait for it.
TEST(BrowserTest, TheSystemOpenerStartsTheProgramWithTheAddressAsOneArgumentWithoutAShell) {
  testing::TempDir dir;
  const std::filesystem::path program = dir / "opener";
  const std::filesystem::path out = dir / "args";
  const std::filesystem::path go = dir / "go";
  // The program holds until the test lets it go (a minute at most), then writes its arguments.
  testing::WriteFile(program, "#!/bin/sh\ni=0\nwhile [ ! -e '" + go.string() + "' ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\n"
                              "printf '%s|' \"$#\" \"$@\" > '" + out.string() + ".part'\nmv '" + out.string() + ".part' '" +
                              out.string() + "'\n");
  ::chmod(program.c_str(), 0700);
  const std::string pwned = (dir / "pwned").string();
  const std::string address = "https://web.example/a b?x=1&y=$(touch " + pwned + ");touch " + pwned + "2 'q'";

  const Browser::Opener previous = Browser::SetOpener(Browser::SystemOpener(program.string()));
  Browser::OpenURL(address);
  // Back while the program still holds: the call did not wait for it.
  EXPECT_FALSE(std::filesystem::exists(out));
  Browser::SetOpener(previous);
  testing::WriteFile(go, "");

  for (int i = 0; i < 1200 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(std::filesystem::exists(out));
  EXPECT_EQ(testing::ReadFile(out), "1|" + address + "|");
  EXPECT_FALSE(std::filesystem::exists(pwned));
  EXPECT_FALSE(std::filesystem::exists(pwned + "2"));
}

TEST(BrowserTest, AnOpenerThatCannotStartIsOneErrorLine) {
  testing::TempDir dir;
  engine::LogCapture log;
  // Calls the opener directly, which leaves the shared one untouched.
  Browser::SystemOpener((dir / "no-such-opener").string())("https://web.example/");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
}

}  // namespace
}  // namespace vitrina::os
