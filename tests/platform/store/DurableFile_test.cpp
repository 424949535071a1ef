/*
 * Runs the file operations of DurableFile in real temporary folders and judges them by what is
 * left on disk. Replacing a file must leave no temporary file behind, the leftover sweep must
 * remove temporary names and spare similar ones, and pruning must keep the most recent damaged
 * copies. Each test owns its folder, and Names turns the contents into a sorted list that can be
 * compared whole, so an unexpected extra file fails the test as well.
 */
#include "platform/store/DurableFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina::store {
namespace {

// Directory iteration has no defined order, so the names are sorted before they are compared.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each write has a temporary file of its own: one left in the old fixed place blocks nothing,
// and none stays behind.
TEST(DurableFileTest, AReplacementUsesATemporaryNameOfItsOwn) {
  testing::TempDir dir;
  // A folder under this name cannot be opened for writing, so a Replace that used the fixed name
  // would fail.
  std::filesystem::create_directory(dir / "prefs.json.tmp");
  ASSERT_EQ(DurableFile::Replace(dir / "prefs.json", "one"), "");
  ASSERT_EQ(DurableFile::Replace(dir / "prefs.json", "two"), "");
  EXPECT_EQ(testing::ReadFile(dir / "prefs.json"), "two");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"prefs.json", "prefs.json.tmp"}));
}

TEST(DurableFileTest, LeftoversOfKilledWritesAreRemovedAndNothingElse) {
  testing::TempDir dir;
  // Only the first three names go. The near misses stay: a.tmp-1 has one character after the dash
  // instead of six, .tmp has no file name before it, and .tmpl merely starts like the suffix.
  for (const char* name : {"prefs.json.tmp", "prefs.json.tmp-a1B2c3", "credentials.bin.tmp-XXXXXX", "prefs.json",
                           "notes.tmpl", "a.tmp-1", "prefs.json.damaged-1", ".tmp"}) {
    testing::WriteFile(dir / name, "x");
  }
  std::string error;
  EXPECT_EQ(DurableFile::RemoveLeftovers(dir.path(), error), 3);
  EXPECT_EQ(error, "");
  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{".tmp", "a.tmp-1", "notes.tmpl", "prefs.json", "prefs.json.damaged-1"}));
  // A folder that does not exist counts as nothing to remove.
  EXPECT_EQ(DurableFile::RemoveLeftovers(dir / "absent", error), 0);
}

TEST(DurableFileTest, OnlyTheNewestDamagedCopiesOfAFileAreKept) {
  testing::TempDir dir;
  const auto now = std::filesystem::file_time_type::clock::now();
  // Numbers and ages in different orders: age decides.
  const std::vector<std::pair<int, int>> copies = {{1, 3}, {2, 5}, {3, 1}, {4, 4}, {5, 2}};  // {N, hours old}
  for (const auto& [n, hours] : copies) {
    const std::filesystem::path copy = dir / ("catalogue.db.damaged-" + std::to_string(n));
    testing::WriteFile(copy, "x");
    // The times are set by hand because files written one after another could get nearly equal
    // times.
    std::filesystem::last_write_time(copy, now - std::chrono::hours(hours));
  }
  testing::WriteFile(dir / "catalogue.db", "x");
  testing::WriteFile(dir / "catalogue.db.damaged-old", "x");
  testing::WriteFile(dir / "preferences.json.damaged-1", "x");
  engine::LogCapture log;
  // Copies 3, 5 and 1 are one, two and three hours old and stay; 4 and 2 are older and go. The
  // copy with a suffix that is not a number and the copy of another file are neither counted nor
  // removed.
  EXPECT_EQ(DurableFile::PruneDamagedCopies(dir / "catalogue.db", 3), 2);
  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{"catalogue.db", "catalogue.db.damaged-1", "catalogue.db.damaged-3",
                                      "catalogue.db.damaged-5", "catalogue.db.damaged-old", "preferences.json.damaged-1"}));
  // One log line for each of the two removed copies.
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
}  // namespace vitrina::store
