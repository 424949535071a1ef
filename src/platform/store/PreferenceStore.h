#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vitrina::os {
class DataFolder;
}

namespace vitrina::store {

// The key-value preference store: 32-bit integer and string values under string keys, kept in
// one JSON file of the data folder and loaded once when the store is opened. Changes live in
// memory until Commit. The app registers one as a runtime service. UI thread only.
//
// A value read with a type other than the one it was written with reads as the asked default.
// Keys and string values are UTF-8 text: a setter given anything else refuses it with an error
// line and changes nothing. The file is read leniently (text written with other bytes by an
// earlier version still loads). A file whose contents cannot be parsed is damaged: it is reported
// by name in an error line and moved aside (see DurableFile::KeepAside), and the store starts
// empty. A file that cannot be read at all (no permission, an I/O error) is not damage: it is left
// where it is, readError() says why, the store starts empty and refuses every Commit.
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "preferences.json";

  // Opens the store kept in kFileName inside `folder`, which must exist.
  explicit PreferenceStore(const os::DataFolder& folder);

  const std::filesystem::path& file() const { return file_; }
  // Empty, or why the file could not be read when the store was opened, naming it.
  const std::string& readError() const { return read_error_; }

  std::int32_t GetInt(const std::string& key, std::int32_t default_value) const;
  // False, with an error line, when the key is not UTF-8 text.
  bool SetInt(const std::string& key, std::int32_t value);
  std::string GetString(const std::string& key, const std::string& default_value) const;
  // False, with an error line, when the key or the value is not UTF-8 text.
  bool SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);

  // Writes every value to the file; durable once it returns true. The text is read back first, and
  // a text that would not load as these values is not written. On failure it writes an error
  // line, leaves the previous file whole, keeps the changes in memory and returns false.
  bool Commit();

 private:
  void Load();

  std::filesystem::path file_;
  std::string read_error_;
  boost::json::object values_;
};

}  // namespace vitrina::store
