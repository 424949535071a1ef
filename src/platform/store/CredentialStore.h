#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vitrina::os {
class DataFolder;
}

namespace vitrina::store {

// The protected credential store: named secret strings kept in one file of the data folder,
// encrypted and authenticated (XChaCha20-Poly1305, a fresh nonce on every write) with a key that
// lives in a separate file of mode 0600 inside a folder of mode 0700 ("keys"), made on the first
// write. Each Set or Remove writes the file durably before it returns. The app registers one as
// a runtime service. UI thread only.
//
// A credential file that is damaged, tampered with or cannot be opened with the key reads as
// holding no entry: an error line names it and it is moved aside (DurableFile::KeepAside), never
// overwritten unseen. A credential file or key that cannot be read at all (no permission, an I/O
// error) is not damage: both stay where they are, readError() says why, the store holds no entry
// and refuses every write. A key that other users may read is tightened to mode 0600, and its
// folder to 0700, with one warning line. Names and values are UTF-8 text; Set refuses anything
// else with an error line. Values never appear in the log.
class CredentialStore {
 public:
  static constexpr const char* kFileName = "credentials.bin";
  static constexpr const char* kKeyFolder = "keys";
  static constexpr const char* kKeyFileName = "credentials.key";
  static constexpr std::size_t kKeySize = 32;

  // Opens the store kept in `folder`, which must exist, and reads its entries once.
  explicit CredentialStore(const os::DataFolder& folder);
  ~CredentialStore();
  CredentialStore(const CredentialStore&) = delete;
  CredentialStore& operator=(const CredentialStore&) = delete;

  const std::filesystem::path& file() const { return file_; }
  const std::filesystem::path& keyFile() const { return key_file_; }
  // Empty, or why the credential file or its key could not be read when the store was opened.
  const std::string& readError() const { return read_error_; }

  // The entry's value, or nothing when there is no such entry.
  std::optional<std::string> Get(const std::string& name) const;
  // Stores the entry and writes the file. On failure it writes an error line, the store keeps
  // its previous contents (in memory and on disk) and it returns false.
  bool Set(const std::string& name, const std::string& value);
  // Removes the entry and writes the file; like Set on failure. Removing an absent entry is a
  // success that writes nothing.
  bool Remove(const std::string& name);

 private:
  enum class KeyRead { Loaded, Missing, Damaged, Unreadable };

  void Load();
  void TightenKeyMode();
  // Unreadable sets `error` to a text naming the key file and the system's reason.
  KeyRead LoadKey(std::string& error);
  bool MakeKey();
  bool Write(const std::map<std::string, std::string>& entries);
  void Discard(const std::string& problem);

  std::filesystem::path file_;
  std::filesystem::path key_file_;
  std::string read_error_;
  bool ready_ = false;  // the crypto library started
  bool have_key_ = false;
  std::array<unsigned char, kKeySize> key_{};
  std::map<std::string, std::string> entries_;
};

}  // namespace vitrina::store
