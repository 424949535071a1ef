/*
 * Runs a PreferenceStore against a real temporary folder: setters change the values in memory,
 * Commit puts them on disk, and another store opened on the same folder shows what was kept.
 * Several tests write the file themselves before opening the store, then check the getters, the
 * log and the files left behind. They tell apart a damaged file, which is moved aside and
 * replaced, an unreadable one, which makes Commit fail, and an odd but readable one, which is
 * kept. A LogCapture has to exist before the call whose messages it should catch, often Open
 * itself.
 */
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/os/DataFolder.h"
#include "support/FileContents.h"
#include "support/NoFreeFileDescriptors.h"
#include "support/TempDir.h"

namespace vitrina::store {
namespace {

using engine::LogCapture;
using engine::LogLevel;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // Each call builds a new store over the same folder, so a second call shows what a restarted
  // program would read.
  std::unique_ptr<PreferenceStore> Open() { return std::make_unique<PreferenceStore>(folder); }
  std::filesystem::path File() const { return dir / PreferenceStore::kFileName; }

  // Must stay declared before folder, whose initialiser calls dir.path(): members are built in
  // declaration order and destroyed in reverse.
  testing::TempDir dir;
  os::DataFolder folder{dir.path()};
};

TEST_F(PreferenceStoreTest, CommittedValuesAreReadBackAfterReopening) {
  {
    auto store = Open();
    store->SetInt("min", std::numeric_limits<std::int32_t>::min());
    store->SetInt("max", std::numeric_limits<std::int32_t>::max());
    // Combines a two-byte UTF-8 character with a quote, a backslash and a newline, which JSON has
    // to escape.
    store->SetString("text", "caf\xC3\xA9 \"quoted\" \\ back\nslash");
    store->SetString("empty", "");
    store->SetInt("gone", 5);
    // Puts "gone" on disk first, so the later delete has to remove it from the file and not just
    // from memory.
    ASSERT_TRUE(store->Commit());
    store->DeleteKey("gone");
    EXPECT_FALSE(store->HasKey("gone"));
    store->Commit();
    // The store is destroyed with this value pending. Its absence after reopening shows that
    // destruction does not commit.
    store->SetInt("never committed", 1);
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("min", 0), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store->GetInt("max", 0), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store->GetString("text", "?"), "caf\xC3\xA9 \"quoted\" \\ back\nslash");
  EXPECT_TRUE(store->HasKey("empty"));
  // The default "?" tells a stored empty string from a missing key.
  EXPECT_EQ(store->GetString("empty", "?"), "");
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(store->GetInt("gone", 7), 7);
  EXPECT_FALSE(store->HasKey("never committed"));
}

TEST_F(PreferenceStoreTest, AValueReadWithAnotherTypeReadsAsTheDefault) {
  // 4294967296 is 2 to the 32nd, so cutting it to 32 bits would read as 0. The default of -1 shows
  // that it is refused instead.
  testing::WriteFile(File(), R"({"int":3,"text":"3","real":1.5,"flag":true,"big":4294967296,"list":[1]})");
  auto store = Open();
  EXPECT_EQ(store->GetString("int", "default"), "default");
  EXPECT_EQ(store->GetInt("text", -1), -1);
  for (const char* foreign : {"real", "flag", "big", "list"}) {
    EXPECT_TRUE(store->HasKey(foreign)) << foreign;
    EXPECT_EQ(store->GetInt(foreign, -1), -1) << foreign;
    EXPECT_EQ(store->GetString(foreign, "default"), "default") << foreign;
  }
  // A setter replaces the type along with the value, so the key stops being an integer.
  store->SetString("int", "now text");
  EXPECT_EQ(store->GetInt("int", -1), -1);
  EXPECT_EQ(store->GetString("int", ""), "now text");
}

TEST_F(PreferenceStoreTest, AFailedCommitLeavesThePreviousFileWholeAndKeepsTheChanges) {
  auto store = Open();
  store->SetInt("kept", 1);
  ASSERT_TRUE(store->Commit());
  const std::string before = testing::ReadFile(File());

  store->SetInt("kept", 2);
  {
    const testing::NoFreeFileDescriptors no_files;  // the temporary file cannot be made, even by root
    LogCapture log;
    EXPECT_FALSE(store->Commit());
    EXPECT_TRUE(log.Contains(File().string(), LogLevel::Error)) << ::testing::PrintToString(log.Texts());
  }
  // Read after the block has ended, because opening a file needs a free descriptor. The disk still
  // holds 1 while the store already answers 2.
  EXPECT_EQ(testing::ReadFile(File()), before);
  EXPECT_EQ(store->GetInt("kept", 0), 2);

  // No setter is called in between: the change from the failed commit is still pending and now
  // reaches the disk.
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(Open()->GetInt("kept", 0), 2);
}

TEST_F(PreferenceStoreTest, ADamagedFileIsReportedKeptAsideAndReadsAsEmpty) {
  // A truncated object, valid JSON whose root is not an object, and two raw bytes. The last needs
  // its length, since a C string would end at the leading NUL.
  const std::string damages[] = {"{\"Coins\": 5,", "[1, 2]", std::string("\x00\xff", 2)};
  for (const std::string& damaged : damages) {
    // Emptying the folder each round frees the first number, so the copy is named .damaged-1 every
    // time.
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directory(dir.path());
    testing::WriteFile(File(), damaged);
    LogCapture log;
    auto store = Open();
    EXPECT_TRUE(log.Contains(File().string(), LogLevel::Error)) << ::testing::PrintToString(log.Texts());
    // The first damaged text does mention Coins, but nothing is salvaged from it.
    EXPECT_FALSE(store->HasKey("Coins"));

    store->SetInt("Coins", 9);
    ASSERT_TRUE(store->Commit());
    std::filesystem::path aside = File();
    aside += ".damaged-1";
    EXPECT_TRUE(log.Contains(aside.string(), LogLevel::Error));
    // The copy keeps the damaged bytes exactly, even after the commit has written a new file.
    EXPECT_EQ(testing::ReadFile(aside), damaged);
    EXPECT_EQ(Open()->GetInt("Coins", 0), 9);
  }
}

TEST_F(PreferenceStoreTest, EachDamagedFileGetsItsOwnName) {
  for (int round = 1; round <= 2; ++round) {
    testing::WriteFile(File(), "damaged " + std::to_string(round));
    // Opening is enough to move the file aside, with no commit. In the second round .damaged-1 is
    // taken, so the number goes up and the first copy survives.
    Open();
  }
  EXPECT_EQ(testing::ReadFile(dir / "preferences.json.damaged-1"), "damaged 1");
  EXPECT_EQ(testing::ReadFile(dir / "preferences.json.damaged-2"), "damaged 2");
}

TEST_F(PreferenceStoreTest, TextThatIsNotUtf8IsRefusedAtTheSetterAndNothingIsLost) {
  auto store = Open();
  store->SetInt("Coins", 5);
  ASSERT_TRUE(store->Commit());
  const std::string before = testing::ReadFile(File());
  {
    LogCapture log;
    // The byte F1 opens a four-byte UTF-8 sequence, but a plain "o" follows it. Keys are held to
    // the same rule as values, for both setters.
    EXPECT_FALSE(store->SetString("language", "espa\xf1ol"));
    EXPECT_FALSE(store->SetString("espa\xf1ol", "es"));
    EXPECT_FALSE(store->SetInt("espa\xf1ol", 1));
    // These bytes encode the surrogate U+D800, which UTF-8 forbids although the byte pattern looks
    // regular.
    EXPECT_FALSE(store->SetString("surrogate", "\xed\xa0\x80"));
    // One message for each of the four refused calls.
    EXPECT_EQ(log.lines().size(), 4u) << ::testing::PrintToString(log.Texts());
  }
  EXPECT_FALSE(store->HasKey("language"));
  ASSERT_TRUE(store->Commit());
  // The refused calls left nothing pending, so the commit writes the same bytes again.
  EXPECT_EQ(testing::ReadFile(File()), before);
  EXPECT_EQ(Open()->GetInt("Coins", 0), 5);
}

TEST_F(PreferenceStoreTest, AFileWithRawBytesFromAnEarlierVersionStillLoads) {
  // Loading is more lenient than the setters: the byte they refuse is read without a message and
  // survives a commit that changes another key.
  testing::WriteFile(File(), "{\"Coins\":5,\"language\":\"espa\xf1ol\"}");
  LogCapture log;
  auto store = Open();
  EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(store->GetInt("Coins", 0), 5);
  EXPECT_EQ(store->GetString("language", ""), "espa\xf1ol");
  store->SetInt("Coins", 6);
  ASSERT_TRUE(store->Commit());
  EXPECT_EQ(Open()->GetString("language", ""), "espa\xf1ol");
  EXPECT_FALSE(std::filesystem::exists(dir / "preferences.json.damaged-1"));
}

// The parser may read a double's shortest text as its neighbour, and reads a number beyond a
// double's range as an infinity, which JSON cannot write: neither stops a commit, and everything
// the getters read is kept exactly.
TEST_F(PreferenceStoreTest, AFileWithNumbersThatAreNotIntegersStillCommits) {
  // The first number, about 5.4e20, is too big for a 64-bit integer. 2.5e-310 lies below a
  // double's normal range, and -5e308 and 1e999 lie beyond its largest value, about 1.8e308.
  testing::WriteFile(File(), R"({"big":544400000001458808792,"list":[{"d":2.5e-310},0.1,-5e308],"huge":1e999,"Coins":5,"name":"x"})");
  auto store = Open();
  store->SetInt("Coins", 6);
  ASSERT_TRUE(store->Commit());
  auto again = Open();
  EXPECT_EQ(again->GetInt("Coins", 0), 6);
  EXPECT_EQ(again->GetString("name", ""), "x");
  EXPECT_TRUE(again->HasKey("big"));
  EXPECT_TRUE(again->HasKey("list"));
  EXPECT_TRUE(again->HasKey("huge"));
  // This store has read the rewritten file, so what the first commit wrote must itself load and
  // commit again.
  EXPECT_TRUE(again->Commit());
}

// A read error is not damage: the file stays where it is and is never written over.
TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsLeftAloneAndNeverReplaced) {
  // The reason is the system's error text, which readError must contain. It also picks out the
  // case that is skipped for root.
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a folder in its place (unreadable even by root)",
       [this] {
         std::filesystem::create_directory(File());
         // A folder with something in it cannot be replaced by a rename or a plain remove.
         testing::WriteFile(File() / "inside", "x");
       },
       "Is a directory"},
      {"mode 000",
       [this] {
         testing::WriteFile(File(), R"({"Coins":5})");
         std::filesystem::permissions(File(), std::filesystem::perms::none);
       },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.reason) == "Permission denied" && ::geteuid() == 0) continue;  // root reads it anyway
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directory(dir.path());
    c.make();
    LogCapture log;
    auto store = Open();
    EXPECT_NE(store->readError().find(File().string()), std::string::npos) << store->readError();
    EXPECT_NE(store->readError().find(c.reason), std::string::npos) << store->readError();
    store->SetInt("Coins", 9);
    // If this succeeded, the unread contents would be lost to a file holding just the new value.
    EXPECT_FALSE(store->Commit());
    // Looks at the entry itself without following a link or opening it, so it works on the
    // unreadable file too.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(File())));
    EXPECT_FALSE(std::filesystem::exists(dir / "preferences.json.damaged-1"));
    std::filesystem::permissions(File(), std::filesystem::perms::owner_all);
  }
}

}  // namespace
}  // namespace vitrina::store
