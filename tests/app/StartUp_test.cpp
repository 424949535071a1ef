#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "VitrinaApp.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/os/DataFolder.h"
#include "platform/os/DataFolderLock.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/PreferenceStore.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina {
namespace {

using ::testing::HasSubstr;

// A headless start of two frames on `dir`, with no settings file (so the refresh fails at once).
int Start(const testing::TempDir& dir) {
  return RunVitrina({"--headless", "--frames", "2", "--data-dir", dir.path().string()});
}

TEST(StartUpTest, ASecondInstanceOnTheSameDataFolderStopsWithStatus1) {
  testing::TempDir dir;
  std::string error;
  const auto held = os::DataFolderLock::Acquire(dir.path(), error);
  ASSERT_TRUE(held) << error;
  engine::LogCapture log;
  EXPECT_EQ(Start(dir), 1);
  EXPECT_THAT(log.Texts(), ::testing::ElementsAre("the data folder " + dir.path().string() +
                                                  " is in use by another Vitrina (process " + std::to_string(::getpid()) +
                                                  ")"));
  EXPECT_FALSE(std::filesystem::exists(dir / store::PreferenceStore::kFileName));
}

// A store file that cannot be read stops the start with one line naming it, and nothing moves.
TEST(StartUpTest, AStoreFileThatCannotBeReadStopsTheStartAndStaysWhereItIs) {
  for (const char* name : {store::PreferenceStore::kFileName, store::CredentialStore::kFileName}) {
    SCOPED_TRACE(name);
    testing::TempDir dir;
    std::filesystem::create_directory(dir / name);  // unreadable as a file, even by root
    engine::LogCapture log;
    EXPECT_EQ(Start(dir), 1);
    const std::vector<std::string> errors = [&] {
      std::vector<std::string> texts;
      for (const auto& line : log.lines()) {
        if (line.level == engine::LogLevel::Error) texts.push_back(line.text);
      }
      return texts;
    }();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(log.Texts());
    EXPECT_THAT(errors[0], HasSubstr((dir / name).string()));
    EXPECT_THAT(errors[0], HasSubstr("Is a directory"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / name));
    EXPECT_FALSE(std::filesystem::exists(dir / (std::string(name) + ".damaged-1")));
  }
}

// What a killed earlier run left is tidied under the lock: temporary files go, only the three
// newest damaged catalogues stay, and a plain-text password moves into the credential store.
TEST(StartUpTest, AStartTidiesWhatAnEarlierRunLeft) {
  testing::TempDir dir;
  testing::WriteFile(dir / "preferences.json", R"({"Coins":7,"quorlogin.password":"clave plana"})");
  testing::WriteFile(dir / "preferences.json.tmp-Ab12Cd", "{");
  testing::WriteFile(dir / "preferences.json.damaged-1", "kept: maybe the user's only copy");
  std::filesystem::create_directory(dir / "keys");
  testing::WriteFile(dir / "keys" / "credentials.key.tmp", "");
  const auto now = std::filesystem::file_time_type::clock::now();
  for (int n = 1; n <= 5; ++n) {
    const std::filesystem::path copy = dir / ("catalogue.db.damaged-" + std::to_string(n));
    testing::WriteFile(copy, "damaged");
    std::filesystem::last_write_time(copy, now - std::chrono::hours(n));
  }
  EXPECT_EQ(Start(dir), 0);

  EXPECT_FALSE(std::filesystem::exists(dir / "preferences.json.tmp-Ab12Cd"));
  EXPECT_FALSE(std::filesystem::exists(dir / "keys" / "credentials.key.tmp"));
  EXPECT_TRUE(std::filesystem::exists(dir / "preferences.json.damaged-1"));
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(std::filesystem::exists(dir / ("catalogue.db.damaged-" + std::to_string(n))), n <= 3) << n;
  }
  engine::Runtime runtime;
  const os::DataFolder folder(dir.path());
  const store::PreferenceStore preferences(folder);
  EXPECT_EQ(preferences.GetInt("Coins", 0), 7);
  EXPECT_FALSE(preferences.HasKey("quorlogin.password"));
  EXPECT_EQ(store::CredentialStore(folder).Get("quorlogin.password"), "clave plana");
}

}  // namespace
}  // namespace vitrina
