#include "platform/store/CredentialStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/os/DataFolder.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace vitrina::store {
namespace {

using engine::LogCapture;
using engine::LogLevel;

constexpr const char* kSecret = "Pa55-w0rd!secreto";

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class CredentialStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<CredentialStore> Open() { return std::make_unique<CredentialStore>(folder); }
  std::filesystem::path File() const { return dir / CredentialStore::kFileName; }
  std::filesystem::path KeyFile() const { return dir / CredentialStore::kKeyFolder / CredentialStore::kKeyFileName; }

  testing::TempDir dir;
  os::DataFolder folder{dir.path()};
  // True when an error line written after the first `from` lines contains `fragment`.
  bool LoggedErrorSince(std::size_t from, const std::string& fragment) const {
    for (std::size_t i = from; i < log.lines().size(); ++i) {
      if (log.lines()[i].level == LogLevel::Error && log.lines()[i].text.find(fragment) != std::string::npos) return true;
    }
    return false;
  }
  void TearDown() override { EXPECT_FALSE(log.Contains(kSecret)) << ::testing::PrintToString(log.Texts()); }

  LogCapture log;  // the whole test's log, checked for the secret at the end
};

TEST_F(CredentialStoreTest, EntriesSurviveReopeningAndNeverAppearInTheFiles) {
  {
    auto store = Open();
    EXPECT_FALSE(store->Get("quorlogin.password").has_value());
    ASSERT_TRUE(store->Set("quorlogin.password", kSecret));
    ASSERT_TRUE(store->Set("other", ""));
    ASSERT_TRUE(store->Set("gone", "x"));
    ASSERT_TRUE(store->Remove("gone"));
    EXPECT_TRUE(store->Remove("never there"));
  }
  auto store = Open();
  EXPECT_EQ(store->Get("quorlogin.password"), kSecret);
  EXPECT_EQ(store->Get("other"), "");
  EXPECT_FALSE(store->Get("gone").has_value());
  EXPECT_TRUE(testing::FilesContaining(dir.path(), kSecret).empty());
  EXPECT_TRUE(testing::FilesContaining(dir.path(), "quorlogin").empty());
}

TEST_F(CredentialStoreTest, TheKeyIsAPrivateFileInAPrivateFolderMadeOnFirstWrite) {
  auto store = Open();
  EXPECT_FALSE(std::filesystem::exists(KeyFile()));
  ASSERT_TRUE(store->Set("name", kSecret));
  EXPECT_EQ(std::filesystem::file_size(KeyFile()), CredentialStore::kKeySize);
  EXPECT_EQ(ModeOf(KeyFile()), 0600u);
  EXPECT_EQ(ModeOf(KeyFile().parent_path()), 0700u);
}

TEST_F(CredentialStoreTest, EveryWriteUsesAFreshNonce) {
  auto store = Open();
  ASSERT_TRUE(store->Set("name", kSecret));
  const std::string first = testing::ReadFile(File());
  ASSERT_TRUE(store->Set("name", kSecret));
  const std::string second = testing::ReadFile(File());
  ASSERT_EQ(first.size(), second.size());
  EXPECT_NE(first, second);
}

TEST_F(CredentialStoreTest, ADamagedOrAlteredFileReadsAsNoEntryAndIsKeptAside) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& file, const std::filesystem::path& key)> damage;
  };
  const Case cases[] = {
      {"one byte of the sealed text flipped", [](auto& file, auto&) {
         std::string bytes = testing::ReadFile(file);
         bytes[bytes.size() - 20] ^= 0x01;
         testing::WriteFile(file, bytes);
       }},
      {"nonce changed", [](auto& file, auto&) {
         std::string bytes = testing::ReadFile(file);
         bytes[6] ^= 0x80;
         testing::WriteFile(file, bytes);
       }},
      {"truncated", [](auto& file, auto&) { testing::WriteFile(file, testing::ReadFile(file).substr(0, 30)); }},
      {"empty", [](auto& file, auto&) { testing::WriteFile(file, ""); }},
      {"another format", [](auto& file, auto&) { testing::WriteFile(file, "{\"quorlogin.password\":\"x\"}"); }},
      {"key file lost", [](auto&, auto& key) { std::filesystem::remove(key); }},
      {"key file damaged", [](auto&, auto& key) { testing::WriteFile(key, "short"); }},
      {"another key", [](auto&, auto& key) { testing::WriteFile(key, std::string(CredentialStore::kKeySize, 'k')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directory(dir.path());
    ASSERT_TRUE(Open()->Set("quorlogin.password", kSecret));
    c.damage(File(), KeyFile());
    const std::string damaged = testing::ReadFile(File());

    const std::size_t from = log.lines().size();
    auto store = Open();
    EXPECT_FALSE(store->Get("quorlogin.password").has_value());
    EXPECT_TRUE(LoggedErrorSince(from, File().string())) << ::testing::PrintToString(log.Texts());
    std::filesystem::path aside = File();
    aside += ".damaged-1";
    EXPECT_EQ(testing::ReadFile(aside), damaged);

    // The store works again from a clean state.
    ASSERT_TRUE(store->Set("quorlogin.password", "new"));
    EXPECT_EQ(Open()->Get("quorlogin.password"), "new");
  }
}

TEST_F(CredentialStoreTest, AFailedWriteKeepsThePreviousEntriesOnDiskAndInMemory) {
  auto store = Open();
  ASSERT_TRUE(store->Set("name", "old"));
  const std::string before = testing::ReadFile(File());
  std::filesystem::path temporary = File();
  temporary += ".tmp";
  std::filesystem::create_directory(temporary);

  EXPECT_FALSE(store->Set("name", kSecret));
  EXPECT_FALSE(store->Remove("name"));
  EXPECT_TRUE(log.Contains(File().string(), LogLevel::Error));
  EXPECT_EQ(store->Get("name"), "old");
  EXPECT_EQ(testing::ReadFile(File()), before);
  EXPECT_EQ(Open()->Get("name"), "old");
}

}  // namespace
}  // namespace vitrina::store
