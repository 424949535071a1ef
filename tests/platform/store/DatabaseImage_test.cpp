/*
 * Checks how a database file is opened on the basis of an image held in memory. A missing file is
 * written from the image and a sound one is kept. One that fails the check is renamed to the next
 * free ".damaged-N", together with its side files, and a copy of the image takes its place. The
 * tests compare files with the image byte by byte and list the folder to show that nothing else
 * was left behind.
 */
#include "platform/store/DatabaseImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/store/Database.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina::store {
namespace {

namespace fs = std::filesystem;

// An image with one table "Item" of `rows` rows of 100 bytes, as the build would make it.
std::string MakeImage(const fs::path& folder, int rows) {
  const fs::path file = folder / ("image-" + std::to_string(rows) + ".db");
  {
    // Closed at the end of the block, before the file is read, so the bytes are those of a
    // finished database.
    Database db(file, Database::OpenMode::CreateIfMissing);
    db.Execute("create table \"Item\" (\"Id\" integer primary key, \"Text\" text)");
    for (int i = 0; i < rows; ++i) db.Execute("insert into \"Item\" values (?, ?)", i, std::string(100, 'x'));
  }
  std::string bytes = testing::ReadFile(file);
  // Removed so that the folder listings in the tests show only what opening made.
  fs::remove(file);
  return bytes;
}

// A view without a copy: the string has to live as long as the span is used.
std::span<const unsigned char> Bytes(const std::string& image) {
  return {reinterpret_cast<const unsigned char*>(image.data()), image.size()};
}

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

class DatabaseImageTest : public ::testing::Test {
 protected:
  // The order of these members matters: the image is built in `dir`, and `catalogue` is made from
  // a view of `image`. "Item" is the table a file must have to be kept.
  testing::TempDir dir;
  const std::string image = MakeImage(dir.path(), 0);
  const DatabaseImage catalogue{Bytes(image), {"Item"}};
};

TEST_F(DatabaseImageTest, AnAbsentFileIsMadeFromTheImageAndAnExistingOneIsKept) {
  const fs::path file = dir / "c.db";
  {
    auto db = catalogue.Open(file);
    // Compared before the insert below changes the file.
    EXPECT_EQ(testing::ReadFile(file), image);
    db->Execute("insert into \"Item\" values (1, 'kept')");
  }
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"c.db"});
  // Starts after the first opening, so it shows that keeping a sound file logs nothing.
  engine::LogCapture log;
  auto reopened = catalogue.Open(file);
  EXPECT_EQ(reopened->ExecuteScalar<std::string>("select \"Text\" from \"Item\" where \"Id\" = 1"), "kept");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(DatabaseImageTest, AFileThatIsNoSoundCopyIsKeptAsideAndTheImageCopiedIn) {
  const std::string big = MakeImage(dir.path(), 300);
  // Cutting the file to 3 pages of 4096 bytes must lose pages in use, so it has to be clearly
  // longer than that.
  ASSERT_GT(big.size(), 8 * 4096u);
  const auto write = [](std::string contents) {
    // Captured by value, because the parameter is gone by the time the case runs.
    return [contents](const fs::path& file) { testing::WriteFile(file, contents); };
  };
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> make;
  };
  // The 50 bytes of the second case are half of SQLite's 100-byte header. To SQLite an empty file
  // is a valid database without tables, so like the last case it fails for want of "Item".
  const std::vector<Case> cases = {
      {"garbage", write(std::string(5000, '\x5a'))},
      {"truncated header", write(image.substr(0, 50))},
      {"truncated after the first pages", write(big.substr(0, 3 * 4096))},
      {"empty file", write("")},
      {"a database without the table",
       [](const fs::path& file) { Database(file, Database::OpenMode::CreateIfMissing).Execute("create table \"Other\" (x)"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so the file set aside is always number 1.
    testing::TempDir folder;
    const fs::path file = folder / "c.db";
    c.make(file);
    const std::string contents = testing::ReadFile(file);

    engine::LogCapture log;
    auto db = catalogue.Open(file);
    EXPECT_EQ(db->ExecuteScalar<int>("select count(*) from \"Item\""), 0);
    EXPECT_EQ(testing::ReadFile(file), image);
    const fs::path aside = folder / "c.db.damaged-1";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(testing::ReadFile(aside), contents);
    // One line has to name both the file and the place it was moved to.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find(file.string()), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find(aside.string()), std::string::npos) << log.lines()[0].text;
  }
}

TEST_F(DatabaseImageTest, ASecondDamageIsKeptBesideTheFirst) {
  const fs::path file = dir / "c.db";
  engine::LogCapture log;
  for (int i = 0; i < 2; ++i) {
    testing::WriteFile(file, "damaged " + std::to_string(i));
    // The returned connection is dropped at once, so the file is closed before the next round
    // overwrites it.
    catalogue.Open(file);
  }
  EXPECT_EQ(testing::ReadFile(dir / "c.db.damaged-1"), "damaged 0");
  EXPECT_EQ(testing::ReadFile(dir / "c.db.damaged-2"), "damaged 1");
}

TEST_F(DatabaseImageTest, TheCheckRunsOnlyWhenAskedAndLogFilesFollowTheirDatabase) {
  const std::string big = MakeImage(dir.path(), 300);
  const fs::path file = dir / "c.db";
  engine::LogCapture log;
  // Its first pages are sound: without the check, opening reads the schema and keeps the file.
  std::string damaged = big;
  // Overwrites the last three pages only; the header and the schema at the front stay readable.
  damaged.replace(damaged.size() - 3 * 4096, 3 * 4096, std::string(3 * 4096, '\x5a'));
  testing::WriteFile(file, damaged);
  // The false skips the check, so the damage goes unnoticed and the file stays.
  catalogue.Open(file, false);
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"c.db"});
  EXPECT_TRUE(log.lines().empty());

  // A damaged file goes aside with its write-ahead log and shared-memory file (kept here by a
  // second connection).
  testing::TempDir logged;
  const fs::path other_file = logged / "c.db";
  // Stays open while the file is replaced: when the last connection closes, SQLite removes the
  // -wal and -shm files this test needs.
  Database holder(other_file, Database::OpenMode::CreateIfMissing);
  holder.Execute("PRAGMA journal_mode = WAL");
  holder.Execute("create table \"Other\" (x)");
  holder.Execute("insert into \"Other\" values (1)");
  ASSERT_TRUE(fs::exists(logged / "c.db-wal"));
  catalogue.Open(other_file);
  EXPECT_EQ(FileNames(logged.path()),
            (std::vector<std::string>{"c.db", "c.db.damaged-1", "c.db.damaged-1-shm", "c.db.damaged-1-wal"}));
  EXPECT_EQ(testing::ReadFile(other_file), image);

  // A journal or log left without its database is not played into the new copy: here the hot
  // journal of another file's unfinished transaction.
  testing::TempDir other;
  testing::WriteFile(other / "c.db-wal", "stale");
  {
    testing::TempDir writer;
    Database unfinished(writer / "c.db", Database::OpenMode::CreateIfMissing);
    unfinished.Execute("create table \"Item\" (\"Id\" integer primary key, \"Text\" text)");
    for (int i = 0; i < 200; ++i) unfinished.Execute("insert into \"Item\" values (?, ?)", i, std::string(100, 'x'));
    // With a cache of one page the update cannot stay in memory. Changed pages go to the file
    // during the transaction, and their old contents have to be in the journal on disk first.
    unfinished.Execute("PRAGMA cache_size = 1");
    unfinished.BeginTransaction();
    unfinished.Execute("update \"Item\" set \"Text\" = 'y'");
    // More than a page long, so the journal holds saved pages and not just a header.
    ASSERT_GT(fs::file_size(writer / "c.db-journal"), 4096u);
    // Copied before the rollback below, which ends the journal.
    fs::copy_file(writer / "c.db-journal", other / "c.db-journal");
    unfinished.Rollback();
  }
  auto db = catalogue.Open(other / "c.db");
  // Playing the journal back would have written pages of the other database over the empty copy.
  EXPECT_EQ(db->ExecuteScalar<int>("select count(*) from \"Item\""), 0);
  EXPECT_EQ(testing::ReadFile(other / "c.db"), image);
  EXPECT_EQ(FileNames(other.path()), std::vector<std::string>{"c.db"});
}

}  // namespace
}  // namespace vitrina::store
