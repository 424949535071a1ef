#include "platform/store/CredentialStore.h"

#include <sodium.h>
#include <sys/stat.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/os/DataFolder.h"
#include "platform/store/DurableFile.h"

namespace vitrina::store {

namespace {

// File layout: magic, nonce, then the sealed JSON object of entries. The magic is also the
// associated data, so a file of another format or version cannot be opened as this one.
constexpr std::string_view kMagic = "VCS1";
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

static_assert(CredentialStore::kKeySize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

CredentialStore::CredentialStore(const os::DataFolder& folder)
    : file_(folder.path() / kFileName), key_file_(folder.path() / kKeyFolder / kKeyFileName) {
  ready_ = sodium_init() >= 0;
  if (!ready_) {
    engine::Log::Error("cannot start the crypto library; the credential store " + file_.string() + " is unavailable");
    return;
  }
  Load();
}

CredentialStore::~CredentialStore() { sodium_memzero(key_.data(), key_.size()); }

std::optional<std::string> CredentialStore::Get(const std::string& name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

bool CredentialStore::Set(const std::string& name, const std::string& value) {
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

void CredentialStore::Load() {
  DurableFile::ReadResult read = DurableFile::Read(file_);
  if (read.status == DurableFile::ReadResult::Status::Missing) return;
  if (read.status == DurableFile::ReadResult::Status::Failed) {
    Discard(read.error);
    return;
  }
  const std::string& sealed = read.contents;
  if (sealed.size() < kMagic.size() + kNonceSize + kTagSize ||
      std::string_view(sealed).substr(0, kMagic.size()) != kMagic) {
    Discard("the credential file " + file_.string() + " is damaged (not a credential file)");
    return;
  }
  if (!LoadKey()) {
    Discard("the credential file " + file_.string() + " cannot be opened: its key " + key_file_.string() +
            " is missing or damaged");
    return;
  }
  const std::string_view nonce = std::string_view(sealed).substr(kMagic.size(), kNonceSize);
  const std::string_view cipher = std::string_view(sealed).substr(kMagic.size() + kNonceSize);
  std::vector<unsigned char> plain(cipher.size() - kTagSize);
  unsigned long long plain_size = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &plain_size, nullptr, Bytes(cipher), cipher.size(),
                                                 Bytes(kMagic), kMagic.size(), Bytes(nonce), key_.data()) != 0) {
    Discard("the credential file " + file_.string() + " is damaged or was altered (authentication failed)");
    return;
  }
  boost::system::error_code ec;
  const boost::json::value parsed =
      boost::json::parse(std::string_view(reinterpret_cast<const char*>(plain.data()), plain_size), ec);
  sodium_memzero(plain.data(), plain.size());
  std::map<std::string, std::string> entries;
  bool valid = !ec && parsed.is_object();
  if (valid) {
    for (const auto& entry : parsed.as_object()) {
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

bool CredentialStore::LoadKey() {
  if (have_key_) return true;
  DurableFile::ReadResult read = DurableFile::Read(key_file_);
  if (read.status != DurableFile::ReadResult::Status::Read || read.contents.size() != kKeySize) {
    sodium_memzero(read.contents.data(), read.contents.size());
    return false;
  }
  std::memcpy(key_.data(), read.contents.data(), kKeySize);
  sodium_memzero(read.contents.data(), read.contents.size());
  have_key_ = true;
  return true;
}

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
  key_ = key;
  sodium_memzero(key.data(), key.size());
  have_key_ = true;
  return true;
}

bool CredentialStore::Write(const std::map<std::string, std::string>& entries) {
  if (!ready_) {
    engine::Log::Error("cannot write the credential store " + file_.string() + ": the crypto library did not start");
    return false;
  }
  if (!LoadKey()) {
    // A key file that exists but cannot be used is kept, not overwritten.
    if (std::filesystem::exists(std::filesystem::symlink_status(key_file_))) {
      std::string error;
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
  object.clear();

  std::string sealed(kMagic.size() + kNonceSize + plain.size() + kTagSize, '\0');
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  std::memcpy(out, kMagic.data(), kMagic.size());
  unsigned char* nonce = out + kMagic.size();
  randombytes_buf(nonce, kNonceSize);
  unsigned long long sealed_size = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceSize, &sealed_size, Bytes(plain), plain.size(),
                                             Bytes(kMagic), kMagic.size(), nullptr, nonce, key_.data());
  sodium_memzero(plain.data(), plain.size());
  sealed.resize(kMagic.size() + kNonceSize + sealed_size);

  const std::string error = DurableFile::Replace(file_, sealed);
  if (error.empty()) return true;
  engine::Log::Error("cannot write the credential store: " + error);
  return false;
}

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
