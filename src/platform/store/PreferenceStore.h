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
// A file that cannot be parsed is reported by name in an error line and moved aside (see
// DurableFile::KeepAside); the store then starts empty.
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "preferences.json";

  // Opens the store kept in kFileName inside `folder`, which must exist.
  explicit PreferenceStore(const os::DataFolder& folder);

  const std::filesystem::path& file() const { return file_; }

  std::int32_t GetInt(const std::string& key, std::int32_t default_value) const;
  void SetInt(const std::string& key, std::int32_t value);
  std::string GetString(const std::string& key, const std::string& default_value) const;
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);

  // Writes every value to the file; durable once it returns true. On failure it writes an error
  // line, leaves the previous file whole, keeps the changes in memory and returns false.
  bool Commit();

 private:
  void Load();

  std::filesystem::path file_;
  boost::json::object values_;
};

}  // namespace vitrina::store
