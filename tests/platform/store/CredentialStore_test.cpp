/*
 * Exercises a store that keeps named secrets in one sealed file and its key in a folder of its
 * own. Most tests write through one store object and read through another opened on the same
 * folder, so the value has to come from disk. Content that cannot be unsealed is moved aside and
 * the store starts empty, while a file that cannot be read at all stays in place and blocks
 * writing. The log is captured during the whole test, and TearDown checks that the password never
 * reached it.
 */
#include "platform/store/CredentialStore.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include <functional>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/os/DataFolder.h"
#include "support/FileContents.h"
#include "support/NoFreeFileDescriptors.h"
#include "support/TempDir.h"

namespace vitrina::store {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Distinctive text, so that finding it in a file or in the log can only mean the password got
// there.
constexpr const char* kSecret = "Pa55-w0rd!secreto";

mode_t ModeOf(const std::filesystem::path& path) {
  // Zeroed first, so a failed stat returns mode 0 besides the recorded failure.
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  // Drops the file type bits and keeps the permission, setuid, setgid and sticky bits, so a
  // comparison with 0600 is exact.
  return info.st_mode & 07777;
}

class CredentialStoreTest : public ::testing::Test {
 protected:
  // Each call builds a new store that shares nothing in memory with earlier ones; only the files
  // carry over.
  std::unique_ptr<CredentialStore> Open() { return std::make_unique<CredentialStore>(folder); }
  std::filesystem::path File() const { return dir / CredentialStore::kFileName; }
  std::filesystem::path KeyFile() const { return dir / CredentialStore::kKeyFolder / CredentialStore::kKeyFileName; }

  // Declared before `folder`, which is built from its path.
  testing::TempDir dir;
  os::DataFolder folder{dir.path()};
  // True when an error line written after the first `from` lines contains `fragment`.
  bool LoggedErrorSince(std::size_t from, const std::string& fragment) const {
    // Callers take `from` from the log's size just before the step they test, so older errors do
    // not count.
    for (std::size_t i = from; i < log.lines().size(); ++i) {
      if (log.lines()[i].level == LogLevel::Error && log.lines()[i].text.find(fragment) != std::string::npos) return true;
    }
    return false;
  }
  // Runs even when a failed ASSERT ended the test body early.
  void TearDown() override { EXPECT_FALSE(log.Contains(kSecret)) << ::testing::PrintToString(log.Texts()); }

  LogCapture log;  // the whole test's log, checked for the secret at the end
};

TEST_F(CredentialStoreTest, EntriesSurviveReopeningAndNeverAppearInTheFiles) {
  {
    // This store is gone at the end of the block, before the files are opened again.
    auto store = Open();
    EXPECT_FALSE(store->Get("quorlogin.password").has_value());
    ASSERT_TRUE(store->Set("quorlogin.password", kSecret));
    // An empty value is still an entry: it reads back as "", not as a missing one.
    ASSERT_TRUE(store->Set("other", ""));
    ASSERT_TRUE(store->Set("gone", "x"));
    ASSERT_TRUE(store->Remove("gone"));
    // Removing a name that does not exist counts as success.
    EXPECT_TRUE(store->Remove("never there"));
  }
  auto store = Open();
  EXPECT_EQ(store->Get("quorlogin.password"), kSecret);
  EXPECT_EQ(store->Get("other"), "");
  EXPECT_FALSE(store->Get("gone").has_value());
  EXPECT_TRUE(testing::FilesContaining(dir.path(), kSecret).empty());
  // The names of the entries are sealed as well, not just their values.
  EXPECT_TRUE(testing::FilesContaining(dir.path(), "quorlogin").empty());
}

TEST_F(CredentialStoreTest, TheKeyIsAPrivateFileInAPrivateFolderMadeOnFirstWrite) {
  auto store = Open();
  // Opening alone writes no key; the first Set makes it.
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
  // The same name and value give a plaintext of the same length, so the sizes match and the
  // differing bytes come from the nonce.
  ASSERT_EQ(first.size(), second.size());
  EXPECT_NE(first, second);
}

TEST_F(CredentialStoreTest, ADamagedOrAlteredFileReadsAsNoEntryAndIsKeptAside) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& file, const std::filesystem::path& key)> damage;
  };
  // The file is a 4-byte mark, a 24-byte nonce, the sealed text and a 16-byte authentication tag
  // at the end. The cases damage these parts in turn, or leave the file whole and take away or
  // change its key.
  const Case cases[] = {
      {"one byte of the sealed text flipped", [](auto& file, auto&) {
         std::string bytes = testing::ReadFile(file);
         // 20 bytes from the end is 4 bytes before the tag, within the sealed text.
         bytes[bytes.size() - 20] ^= 0x01;
         testing::WriteFile(file, bytes);
       }},
      {"nonce changed", [](auto& file, auto&) {
         std::string bytes = testing::ReadFile(file);
         // Byte 6 lies in the nonce, which fills bytes 4 to 27.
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
    // Starting from an empty folder removes the key and the file set aside by the case before, so
    // the name below always ends in -1.
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directory(dir.path());
    // The unnamed store is destroyed at the end of this statement, before the files are damaged.
    ASSERT_TRUE(Open()->Set("quorlogin.password", kSecret));
    c.damage(File(), KeyFile());
    // Read after the damage, since exactly these bytes must turn up in the file set aside. In the
    // key cases it is the intact credential file.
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
    // Read through a new store, which shows that the new file and the key beside it fit together.
    EXPECT_EQ(Open()->Get("quorlogin.password"), "new");
  }
}

TEST_F(CredentialStoreTest, AFailedWriteKeepsThePreviousEntriesOnDiskAndInMemory) {
  auto store = Open();
  ASSERT_TRUE(store->Set("name", "old"));
  const std::string before = testing::ReadFile(File());
  {
    const testing::NoFreeFileDescriptors no_files;  // the temporary file cannot be made, even by root
    // Both calls need a temporary file and must report failure. The descriptors are free again
    // after this block, so the files can be read below.
    EXPECT_FALSE(store->Set("name", kSecret));
    EXPECT_FALSE(store->Remove("name"));
  }
  EXPECT_TRUE(log.Contains(File().string(), LogLevel::Error));
  // Neither the new value nor the removal may stay in memory once writing it has failed.
  EXPECT_EQ(store->Get("name"), "old");
  EXPECT_EQ(testing::ReadFile(File()), before);
  EXPECT_EQ(Open()->Get("name"), "old");
}

TEST_F(CredentialStoreTest, TextThatIsNotUtf8IsRefusedAndTheStoredEntriesStay) {
  auto store = Open();
  ASSERT_TRUE(store->Set("quorlogin.password", kSecret));
  const std::string before = testing::ReadFile(File());
  const std::size_t from = log.lines().size();
  // The byte 0xF1 opens a sequence of four bytes in UTF-8, but the "o" after it cannot continue
  // one.
  EXPECT_FALSE(store->Set("quorlogin.password", "espa\xf1ol"));
  EXPECT_FALSE(store->Set("espa\xf1ol", "x"));
  // One line for the refused value and one for the refused name.
  EXPECT_EQ(log.lines().size(), from + 2);
  EXPECT_EQ(testing::ReadFile(File()), before);
  EXPECT_EQ(Open()->Get("quorlogin.password"), kSecret);
}

// An earlier version sealed raw bytes: the entries still open, and stay.
TEST_F(CredentialStoreTest, EntriesSealedWithRawBytesStillOpen) {
  // Makes the key file, so that the test can seal text of its own with the store's key.
  ASSERT_TRUE(Open()->Set("other", "x"));
  const std::string key = testing::ReadFile(KeyFile());
  const std::string plain = "{\"quorlogin.password\":\"espa\xf1ol\",\"other\":\"x\"}";
  // Room for the mark, the nonce, the text and the tag; the zero bytes are overwritten by the two
  // calls below.
  std::string sealed = "VCS1" + std::string(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, '\0') +
                       std::string(plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  randombytes_buf(out + 4, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
  // The mark is also passed as additional data: it stays readable but is covered by the tag, so
  // the text opens only if the store passes the same 4 bytes. The nonce is read from just behind
  // the mark, where the line above put it.
  crypto_aead_xchacha20poly1305_ietf_encrypt(out + 4 + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, nullptr,
                                             reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                                             reinterpret_cast<const unsigned char*>("VCS1"), 4, nullptr, out + 4,
                                             reinterpret_cast<const unsigned char*>(key.data()));
  testing::WriteFile(File(), sealed);
  auto store = Open();
  EXPECT_EQ(store->Get("quorlogin.password"), "espa\xf1ol");
  // Changing another entry writes the whole file again, and the raw bytes have to survive that
  // although Set refuses such text as input.
  ASSERT_TRUE(store->Set("other", "y"));
  EXPECT_EQ(Open()->Get("quorlogin.password"), "espa\xf1ol");
  // Text that is not UTF-8 must not be taken for damage.
  EXPECT_FALSE(std::filesystem::exists(dir / "credentials.bin.damaged-1"));
}

// A read error is not damage: the credential file and its key stay where they are, untouched.
TEST_F(CredentialStoreTest, AFileOrKeyThatCannotBeReadIsLeftAloneAndNeverReplaced) {
  for (const bool key_unreadable : {false, true}) {
    SCOPED_TRACE(key_unreadable ? "the key" : "the credential file");
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directory(dir.path());
    ASSERT_TRUE(Open()->Set("quorlogin.password", kSecret));
    // A folder in the file's place cannot be read, even by root.
    const std::filesystem::path unreadable = key_unreadable ? KeyFile() : File();
    // The original bytes are saved inside the folder that takes the file's place, so any replacing
    // or clearing of it shows up below.
    const std::string kept = testing::ReadFile(unreadable);
    std::filesystem::remove(unreadable);
    std::filesystem::create_directory(unreadable);
    testing::WriteFile(unreadable / "kept", kept);

    auto store = Open();
    EXPECT_NE(store->readError().find(unreadable.string()), std::string::npos) << store->readError();
    EXPECT_FALSE(store->Get("quorlogin.password").has_value());
    // Writing has to fail here: a new file or key in this place would cost the entries that may
    // become readable again.
    EXPECT_FALSE(store->Set("quorlogin.password", "new"));
    EXPECT_EQ(testing::ReadFile(unreadable / "kept"), kept);
    EXPECT_FALSE(std::filesystem::exists(dir / "credentials.bin.damaged-1"));
    EXPECT_FALSE(std::filesystem::exists(dir / "keys" / "credentials.key.damaged-1"));
  }
}

TEST_F(CredentialStoreTest, AKeyOthersCanReadIsMadePrivateWithOneWarning) {
  ASSERT_TRUE(Open()->Set("quorlogin.password", kSecret));
  ::chmod(KeyFile().c_str(), 0644);
  ::chmod(KeyFile().parent_path().c_str(), 0755);
  // Taken after the modes were loosened, so only what the next two openings log is counted.
  const std::size_t from = log.lines().size();
  EXPECT_EQ(Open()->Get("quorlogin.password"), kSecret);
  EXPECT_EQ(ModeOf(KeyFile()), 0600u);
  EXPECT_EQ(ModeOf(KeyFile().parent_path()), 0700u);
  // The file and its folder were both open, yet they make one line together.
  ASSERT_EQ(log.lines().size(), from + 1);
  EXPECT_TRUE(LoggedErrorSince(from, KeyFile().string() + " was open to other users"));
  // The modes were put right by the opening before, so this one has nothing to report.
  Open();
  EXPECT_EQ(log.lines().size(), from + 1) << "a private key is not reported";
}

}  // namespace
}  // namespace vitrina::store
