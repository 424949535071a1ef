/*
 * Checks how the data folder is created, left alone or refused, and how its default path is
 * derived from the environment. The folder tests work in a fresh temporary directory and compare
 * permission bits through `ModeOf`; the path test changes environment variables through
 * `EnvGuard`, which restores them.
 */
#include "platform/os/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina::os {
namespace {

using testing::TempDir;

mode_t ModeOf(const std::filesystem::path& path) {
  // Zeroed, so that a failed `stat` records a failure and returns mode 0 rather than garbage.
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Sets an environment variable for the life of the guard, then puts the old value back.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value) : name_(name) {
    // Copied before the change, because `setenv` and `unsetenv` may invalidate the pointer from
    // `getenv`.
    if (const char* old = std::getenv(name)) old_ = old;
    // Null unsets the variable, while an empty string sets it to empty; the path table needs both.
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvGuard() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time.
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the guard; string literals do.
  const char* name_;
  // Empty when the variable was unset, which differs from holding an empty string.
  std::optional<std::string> old_;
};

TEST(DataFolderTest, EnsureCreatesMissingFoldersWithTheFolderItselfPrivate) {
  // A trailing slash gives the path an empty last component; the private mode must still land on
  // `vitrina`. The parent `share` is missing too.
  for (const std::string given : {"share/vitrina", "share/vitrina/"}) {
    TempDir dir;
    const DataFolder::EnsureResult result = DataFolder::Ensure(dir / given);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "share/vitrina")) << given;
    EXPECT_EQ(ModeOf(dir / "share/vitrina"), 0700u) << given;
  }
}

TEST(DataFolderTest, EnsureLeavesAnExistingFolderAsItIs) {
  TempDir dir;
  // The mode set next differs from the 0700 given to new folders, so a tightened mode would show.
  std::filesystem::create_directory(dir / "data");
  ::chmod((dir / "data").c_str(), 0755);
  testing::WriteFile(dir / "data/kept", "x");
  EXPECT_TRUE(DataFolder::Ensure(dir / "data").ok());
  EXPECT_EQ(ModeOf(dir / "data"), 0755u);
  EXPECT_EQ(testing::ReadFile(dir / "data/kept"), "x");
}

TEST(DataFolderTest, EnsureReportsAFolderItCannotMakeByName) {
  TempDir dir;
  testing::WriteFile(dir / "file", "");
  // First a regular file where the folder should be, then a folder whose parent is a regular file.
  for (const std::filesystem::path& bad : {dir / "file", dir / "file/vitrina"}) {
    const DataFolder::EnsureResult result = DataFolder::Ensure(bad);
    EXPECT_FALSE(result.ok()) << bad;
    EXPECT_NE(result.error.find(bad.string()), std::string::npos) << result.error;
  }
  EXPECT_FALSE(DataFolder::Ensure("").ok());
}

TEST(DataFolderTest, DefaultPathFollowsTheXdgDataFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/home/ana", "/xdg/data/vitrina"},
      {nullptr, "/home/ana", "/home/ana/.local/share/vitrina"},
      {"", "/home/ana", "/home/ana/.local/share/vitrina"},
      {"relative/data", "/home/ana", "/home/ana/.local/share/vitrina"},  // XDG asks for an absolute path
  };
  for (const Case& c : cases) {
    // Made anew for each row, so one row's values do not reach the next.
    EnvGuard xdg("XDG_DATA_HOME", c.xdg);
    EnvGuard home("HOME", c.home);
    EXPECT_EQ(DataFolder::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
}  // namespace vitrina::os
