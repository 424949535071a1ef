/*
 * Keeps named secrets in memory and mirrors them to one sealed file. Construction starts
 * libsodium, then Load checks the key's mode, reads the file, decrypts it and fills the entries.
 * Set and Remove build a changed copy of the map, have Write seal and replace the whole file, and
 * adopt the copy only if that worked. A file that can be read but not opened goes to Discard and
 * the store starts empty, whereas a read failure is remembered in read_error_ and blocks every
 * later write.
 */
#include "platform/store/CredentialStore.h"

#include <sodium.h>
#include <sys/stat.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/os/DataFolder.h"
#include "platform/store/DurableFile.h"
#include "platform/store/Utf8.h"

namespace vitrina::store {

namespace {

// File layout: magic, nonce, then the sealed JSON object of entries. The magic is also the
// associated data, so a file of another format or version cannot be opened as this one.
constexpr std::string_view kMagic = "VCS1";
// With this cipher the nonce takes 24 bytes and the tag 16, so the smallest file that passes
// Load's size check is 4 + 24 + 16 = 44 bytes.
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

static_assert(CredentialStore::kKeySize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// How the sealed entries are read: bytes that are not UTF-8 inside strings are kept as they are.
boost::json::value ParseLeniently(std::string_view text, boost::system::error_code& ec) {
  boost::json::parse_options options;
  options.allow_invalid_utf8 = true;
  return boost::json::parse(text, ec, {}, options);
}

}  // namespace

CredentialStore::CredentialStore(const os::DataFolder& folder)
    : file_(folder.path() / kFileName), key_file_(folder.path() / kKeyFolder / kKeyFileName) {
  // sodium_init returns 1 when the library was already started, which is as good as 0; only a
  // negative result is a failure.
  ready_ = sodium_init() >= 0;
  if (!ready_) {
    engine::Log::Error("cannot start the crypto library; the credential store " + file_.string() + " is unavailable");
    return;
  }
  Load();
}

// sodium_memzero is used because the compiler may drop a plain memset on memory that is about to
// die.
CredentialStore::~CredentialStore() { sodium_memzero(key_.data(), key_.size()); }

std::optional<std::string> CredentialStore::Get(const std::string& name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

bool CredentialStore::Set(const std::string& name, const std::string& value) {
  // Checked before anything is copied or written, because the entries are stored as JSON strings.
  if (!IsValidUtf8(name) || !IsValidUtf8(value)) {
    engine::Log::Error("a credential was not stored: its name or value is not UTF-8 text");
    return false;
  }
  // The change is made on a copy, so a failed Write leaves entries_ matching what was last stored.
  std::map<std::string, std::string> next = entries_;
  next[name] = value;
  if (!Write(next)) return false;
  entries_ = std::move(next);
  return true;
}

bool CredentialStore::Remove(const std::string& name) {
  if (entries_.find(name) == entries_.end()) return true;
  std::map<std::string, std::string> next = entries_;
  next.erase(name);
  if (!Write(next)) return false;
  entries_ = std::move(next);
  return true;
}

// Runs once, from the constructor. Entries are collected in a local map and moved into entries_ at
// the very end, so every early return leaves the store empty.
void CredentialStore::Load() {
  TightenKeyMode();
  DurableFile::ReadResult read = DurableFile::Read(file_);
  if (read.status == DurableFile::ReadResult::Status::Missing) return;
  if (read.status == DurableFile::ReadResult::Status::Failed) {
    read_error_ = read.error;
    return;
  }
  const std::string& sealed = read.contents;
  // The size check also keeps the later subtraction of kTagSize from wrapping below zero.
  if (sealed.size() < kMagic.size() + kNonceSize + kTagSize ||
      std::string_view(sealed).substr(0, kMagic.size()) != kMagic) {
    Discard("the credential file " + file_.string() + " is damaged (not a credential file)");
    return;
  }
  std::string key_error;
  const KeyRead key = LoadKey(key_error);
  // An unreadable key may become readable again, so the credential file stays in place and
  // read_error_ blocks writes; a missing or damaged key leads to Discard instead.
  if (key == KeyRead::Unreadable) {
    read_error_ = key_error;
    return;
  }
  if (key != KeyRead::Loaded) {
    Discard("the credential file " + file_.string() + " cannot be opened: its key " + key_file_.string() +
            " is missing or damaged");
    return;
  }
  const std::string_view nonce = std::string_view(sealed).substr(kMagic.size(), kNonceSize);
  const std::string_view cipher = std::string_view(sealed).substr(kMagic.size() + kNonceSize);
  std::vector<unsigned char> plain(cipher.size() - kTagSize);
  unsigned long long plain_size = 0;
  // Decryption verifies the tag over both the ciphertext and the magic; a wrong key, a changed
  // byte or a cut file all end here with a nonzero result.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &plain_size, nullptr, Bytes(cipher), cipher.size(),
                                                 Bytes(kMagic), kMagic.size(), Bytes(nonce), key_.data()) != 0) {
    Discard("the credential file " + file_.string() + " is damaged or was altered (authentication failed)");
    return;
  }
  boost::system::error_code ec;
  const boost::json::value parsed =
      ParseLeniently(std::string_view(reinterpret_cast<const char*>(plain.data()), plain_size), ec);
  // The parsed value owns copies of its strings, so the decrypted buffer can be wiped before they
  // are used.
  sodium_memzero(plain.data(), plain.size());
  std::map<std::string, std::string> entries;
  bool valid = !ec && parsed.is_object();
  if (valid) {
    for (const auto& entry : parsed.as_object()) {
      // One value that is not a string rejects the whole file; no partial set of entries is kept.
      if (!entry.value().is_string()) {
        valid = false;
        break;
      }
      entries.emplace(std::string(entry.key()), std::string(entry.value().get_string()));
    }
  }
  if (!valid) {
    Discard("the credential file " + file_.string() + " is damaged (unexpected contents)");
    return;
  }
  entries_ = std::move(entries);
}

// Runs at the start of Load, before the key is read. A key file that does not exist yet leaves
// nothing to do.
void CredentialStore::TightenKeyMode() {
  struct stat key {};
  if (::stat(key_file_.c_str(), &key) != 0) return;
  const std::filesystem::path folder = key_file_.parent_path();
  struct stat around {};
  // The mask 077 covers the group and other bits: 0644 & 077 is 044, hence open, while 0600 & 077
  // is 0. An open folder counts even when the key's own mode is tight.
  const bool folder_open = ::stat(folder.c_str(), &around) == 0 && (around.st_mode & 077) != 0;
  if ((key.st_mode & 077) == 0 && !folder_open) return;
  const bool tightened = ::chmod(key_file_.c_str(), 0600) == 0 && ::chmod(folder.c_str(), 0700) == 0;
  engine::Log::Error("the credential key " + key_file_.string() + " was open to other users; " +
                     (tightened ? "its mode is now 0600 and its folder's 0700"
                                : "its mode could not be changed: " + std::string(std::strerror(errno))));
}

// Reads the key at most once with success; afterwards key_ serves every call and the file is not
// looked at again. Load calls this only when there is a credential file to open, so otherwise the
// first Write does.
CredentialStore::KeyRead CredentialStore::LoadKey(std::string& error) {
  if (have_key_) return KeyRead::Loaded;
  DurableFile::ReadResult read = DurableFile::Read(key_file_);
  if (read.status == DurableFile::ReadResult::Status::Missing) return KeyRead::Missing;
  if (read.status == DurableFile::ReadResult::Status::Failed) {
    error = read.error;
    return KeyRead::Unreadable;
  }
  // Any length other than 32 bytes counts as damage, and the bytes read are wiped all the same.
  if (read.contents.size() != kKeySize) {
    sodium_memzero(read.contents.data(), read.contents.size());
    return KeyRead::Damaged;
  }
  std::memcpy(key_.data(), read.contents.data(), kKeySize);
  sodium_memzero(read.contents.data(), read.contents.size());
  have_key_ = true;
  return KeyRead::Loaded;
}

// Creates a random key and stores it durably. The folder gets mode 0700 before the key file is
// written into it.
bool CredentialStore::MakeKey() {
  const std::filesystem::path folder = key_file_.parent_path();
  const os::DataFolder::EnsureResult ensured = os::DataFolder::Ensure(folder);
  if (!ensured.ok()) {
    engine::Log::Error("cannot make the credential key: " + ensured.error);
    return false;
  }
  if (::chmod(folder.c_str(), 0700) != 0) {
    engine::Log::Error("cannot make the credential key: cannot set the mode of " + folder.string());
    return false;
  }
  std::array<unsigned char, kKeySize> key{};
  randombytes_buf(key.data(), key.size());
  const std::string error =
      DurableFile::Replace(key_file_, std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
  if (!error.empty()) {
    sodium_memzero(key.data(), key.size());
    engine::Log::Error("cannot make the credential key: " + error);
    return false;
  }
  // Adopted only once the file is in place; entries sealed with a key that exists in memory alone
  // could not be opened after a restart.
  key_ = key;
  sodium_memzero(key.data(), key.size());
  have_key_ = true;
  return true;
}

// Seals the given entries, not entries_, and replaces the file as a whole. True means the
// replacement succeeded; each failure is logged here, so callers just pass the result on.
bool CredentialStore::Write(const std::map<std::string, std::string>& entries) {
  if (!ready_) {
    engine::Log::Error("cannot write the credential store " + file_.string() + ": the crypto library did not start");
    return false;
  }
  // After a failed read the entries in memory are empty, and writing them would replace
  // credentials that may still be intact on disk.
  if (!read_error_.empty()) {
    engine::Log::Error("cannot write the credential store: it could not be read (" + read_error_ + ")");
    return false;
  }
  std::string key_error;
  const KeyRead key = LoadKey(key_error);
  if (key == KeyRead::Unreadable) {
    engine::Log::Error("cannot write the credential store: " + key_error);
    return false;
  }
  if (key != KeyRead::Loaded) {
    // A key file that exists but cannot be used is kept, not overwritten.
    if (key == KeyRead::Damaged) {
      std::string error;
      // MakeKey replaces whatever is at the key's path, so the damaged file has to be moved away
      // first; if that fails, the write stops.
      const std::filesystem::path aside = DurableFile::KeepAside(key_file_, error);
      if (aside.empty()) {
        engine::Log::Error("cannot write the credential store: " + error);
        return false;
      }
      engine::Log::Error("the credential key " + key_file_.string() + " is damaged; kept as " + aside.string());
    }
    if (!MakeKey()) return false;
  }
  boost::json::object object;
  for (const auto& [name, value] : entries) object[name] = value;
  std::string plain = boost::json::serialize(object);
  boost::system::error_code ec;
  // Parses the text exactly as Load will and compares the result with the source, so a file that
  // would later be discarded is never written.
  const boost::json::value back = ParseLeniently(plain, ec);
  const bool reads_back = !ec && back.is_object() && back.as_object() == object;
  object.clear();
  if (!reads_back) {
    sodium_memzero(plain.data(), plain.size());
    engine::Log::Error("cannot write the credential store: its text would not read back as the same entries");
    return false;
  }

  // Sized for the whole layout up front: 20 bytes of JSON need 4 + 24 + 20 + 16 = 64 bytes.
  std::string sealed(kMagic.size() + kNonceSize + plain.size() + kTagSize, '\0');
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  std::memcpy(out, kMagic.data(), kMagic.size());
  unsigned char* nonce = out + kMagic.size();
  // Reusing a nonce with the same key would break the encryption, so each write draws a new one;
  // 24 random bytes make a repeat negligible.
  randombytes_buf(nonce, kNonceSize);
  unsigned long long sealed_size = 0;
  // The ciphertext and its tag go straight behind the nonce, where Load expects them.
  crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceSize, &sealed_size, Bytes(plain), plain.size(),
                                             Bytes(kMagic), kMagic.size(), nullptr, nonce, key_.data());
  sodium_memzero(plain.data(), plain.size());
  sealed.resize(kMagic.size() + kNonceSize + sealed_size);

  const std::string error = DurableFile::Replace(file_, sealed);
  if (error.empty()) return true;
  engine::Log::Error("cannot write the credential store: " + error);
  return false;
}

// Called by Load for contents it cannot use. read_error_ stays empty, so later writes are still
// allowed and begin a new file.
void CredentialStore::Discard(const std::string& problem) {
  std::string error;
  const std::filesystem::path aside = DurableFile::KeepAside(file_, error);
  if (!aside.empty()) {
    engine::Log::Error(problem + "; kept as " + aside.string() + ", starting with no credentials");
  } else {
    engine::Log::Error(problem + "; starting with no credentials");
  }
  if (!error.empty()) engine::Log::Error(error);
}

}  // namespace vitrina::store
