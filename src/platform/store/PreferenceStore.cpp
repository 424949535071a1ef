#include "platform/store/PreferenceStore.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/os/DataFolder.h"
#include "platform/store/DurableFile.h"

namespace vitrina::store {

PreferenceStore::PreferenceStore(const os::DataFolder& folder) : file_(folder.path() / kFileName) { Load(); }

void PreferenceStore::Load() {
  DurableFile::ReadResult read = DurableFile::Read(file_);
  if (read.status == DurableFile::ReadResult::Status::Missing) return;
  std::string problem = read.error;
  if (read.status == DurableFile::ReadResult::Status::Read) {
    boost::system::error_code ec;
    boost::json::value parsed = boost::json::parse(read.contents, ec);
    if (!ec && parsed.is_object()) {
      values_ = std::move(parsed.as_object());
      return;
    }
    problem = "the preference file " + file_.string() + " is damaged (" +
              (ec ? ec.message() : std::string("not a JSON object")) + ")";
  }
  std::string error;
  const std::filesystem::path aside = DurableFile::KeepAside(file_, error);
  if (!aside.empty()) {
    engine::Log::Error(problem + "; kept as " + aside.string() + ", starting with no preferences");
  } else {
    engine::Log::Error(problem + "; starting with no preferences");
  }
  if (!error.empty()) engine::Log::Error(error);
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t default_value) const {
  const boost::json::value* value = values_.if_contains(key);
  if (value == nullptr || !value->is_int64()) return default_value;
  const std::int64_t stored = value->get_int64();
  if (stored < std::numeric_limits<std::int32_t>::min() || stored > std::numeric_limits<std::int32_t>::max()) {
    return default_value;
  }
  return static_cast<std::int32_t>(stored);
}

void PreferenceStore::SetInt(const std::string& key, std::int32_t value) { values_[key] = std::int64_t{value}; }

std::string PreferenceStore::GetString(const std::string& key, const std::string& default_value) const {
  const boost::json::value* value = values_.if_contains(key);
  if (value == nullptr || !value->is_string()) return default_value;
  return std::string(value->get_string());
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }

bool PreferenceStore::HasKey(const std::string& key) const { return values_.contains(key); }

void PreferenceStore::DeleteKey(const std::string& key) { values_.erase(key); }

bool PreferenceStore::Commit() {
  const std::string error = DurableFile::Replace(file_, boost::json::serialize(values_));
  if (error.empty()) return true;
  engine::Log::Error("cannot commit the preferences: " + error);
  return false;
}

}  // namespace vitrina::store
