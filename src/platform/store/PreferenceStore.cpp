/*
 * Holds preferences as one JSON object in memory and writes it out whole. The constructor loads
 * the file; getters and setters then work on values_ alone, and changes reach the disk only
 * through Commit. A file that could not be read leaves its error in read_error_, which makes
 * Commit refuse, whereas a missing or damaged file gives an empty store that can be committed.
 * Commit parses its own text again with the reader that Load uses before it replaces the file.
 */
#include "platform/store/PreferenceStore.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/os/DataFolder.h"
#include "platform/store/DurableFile.h"
#include "platform/store/Utf8.h"

namespace vitrina::store {

namespace {

// How the file is read: bytes that are not UTF-8 inside strings are kept as they are.
boost::json::value ParseLeniently(std::string_view text, boost::system::error_code& ec) {
  boost::json::parse_options options;
  // Without this option one badly encoded string would make the whole file count as damaged.
  options.allow_invalid_utf8 = true;
  return boost::json::parse(text, ec, {}, options);
}

// JSON has no infinity: a number beyond a double's range, which the parser reads as one, becomes
// null, as JavaScript writes it, so that the values can be written again.
void NullForInfinity(boost::json::value& value) {
  // A stored 1e400 is read as infinity and ends up null, which the getters answer with their
  // default.
  if (value.is_double() && !std::isfinite(value.get_double())) {
    value = nullptr;
  } else if (boost::json::object* object = value.if_object()) {
    for (boost::json::key_value_pair& member : *object) NullForInfinity(member.value());
  } else if (boost::json::array* array = value.if_array()) {
    for (boost::json::value& element : *array) NullForInfinity(element);
  }
}

// Whether `back`, read from the text written for `value`, is that value. A number that is not an
// integer only has to come back as such a number: Boost.JSON's parser may read the shortest text of
// a double as its neighbour, and no getter reads one, so a file that holds one still commits.
bool ReadsBackAs(const boost::json::value& back, const boost::json::value& value);

bool ReadsBackAs(const boost::json::value& back, const boost::json::object& object) {
  const boost::json::object* other = back.if_object();
  // With equal sizes and unique keys, finding each member of one object in the other proves that
  // both hold the same keys; their order does not matter.
  if (other == nullptr || other->size() != object.size()) return false;
  return std::all_of(object.begin(), object.end(), [&](const boost::json::key_value_pair& member) {
    const boost::json::value* same = other->if_contains(member.key());
    return same != nullptr && ReadsBackAs(*same, member.value());
  });
}

bool ReadsBackAs(const boost::json::value& back, const boost::json::value& value) {
  // Must come before the general comparison at the end, which would compare the numbers
  // themselves.
  if (value.is_double()) return back.is_double();
  if (const boost::json::object* object = value.if_object()) return ReadsBackAs(back, *object);
  if (const boost::json::array* array = value.if_array()) {
    const boost::json::array* other = back.if_array();
    // Given both ends, std::equal also fails on arrays of different length. It passes the written
    // element first, so the lambda swaps the two for ReadsBackAs.
    return other != nullptr && std::equal(array->begin(), array->end(), other->begin(), other->end(),
                                          [](const boost::json::value& a, const boost::json::value& b) { return ReadsBackAs(b, a); });
  }
  return back == value;
}

// Returns true when the preference must not be set, having logged why. The key is tested first
// because the second message quotes it.
bool Refused(const std::string& key, bool value_is_text) {
  if (!IsValidUtf8(key)) {
    engine::Log::Error("a preference was not set: its key is not UTF-8 text");
    return true;
  }
  if (!value_is_text) {
    engine::Log::Error("the preference \"" + key + "\" was not set: its value is not UTF-8 text");
    return true;
  }
  return false;
}

}  // namespace

PreferenceStore::PreferenceStore(const os::DataFolder& folder) : file_(folder.path() / kFileName) { Load(); }

void PreferenceStore::Load() {
  DurableFile::ReadResult read = DurableFile::Read(file_);
  // No file is the normal first start: read_error_ stays empty, so a later Commit can create it.
  if (read.status == DurableFile::ReadResult::Status::Missing) return;
  if (read.status == DurableFile::ReadResult::Status::Failed) {
    // The contents are unknown here, not absent, so the error is kept to stop Commit from writing
    // an empty set over them.
    read_error_ = read.error;
    return;
  }
  boost::system::error_code ec;
  boost::json::value parsed = ParseLeniently(read.contents, ec);
  // Well-formed JSON of another kind, such as an array, is handled as damage too, since values_
  // can only be an object.
  if (!ec && parsed.is_object()) {
    NullForInfinity(parsed);
    values_ = std::move(parsed.as_object());
    return;
  }
  const std::string problem = "the preference file " + file_.string() + " is damaged (" +
                              (ec ? ec.message() : std::string("not a JSON object")) + ")";
  std::string error;
  const std::filesystem::path aside = DurableFile::KeepAside(file_, error);
  if (!aside.empty()) {
    engine::Log::Error(problem + "; kept as " + aside.string() + ", starting with no preferences");
  } else {
    engine::Log::Error(problem + "; starting with no preferences");
  }
  // Reported on its own because KeepAside can set an error even when the move worked, if the
  // folder could not be synced.
  if (!error.empty()) engine::Log::Error(error);
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t default_value) const {
  const boost::json::value* value = values_.if_contains(key);
  // Only an integer counts: a value stored as 3.0 or "3" gives the default.
  if (value == nullptr || !value->is_int64()) return default_value;
  const std::int64_t stored = value->get_int64();
  // A number that does not fit is not cut down to 32 bits: 3000000000 gives the default.
  if (stored < std::numeric_limits<std::int32_t>::min() || stored > std::numeric_limits<std::int32_t>::max()) {
    return default_value;
  }
  return static_cast<std::int32_t>(stored);
}

bool PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
  if (Refused(key, true)) return false;
  // Adds the key or replaces its value, whatever kind it had. The value is widened to the 64-bit
  // kind that GetInt looks for.
  values_[key] = std::int64_t{value};
  return true;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& default_value) const {
  const boost::json::value* value = values_.if_contains(key);
  if (value == nullptr || !value->is_string()) return default_value;
  return std::string(value->get_string());
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
  if (Refused(key, IsValidUtf8(value))) return false;
  values_[key] = value;
  return true;
}

// Tells only that the key is present; its value may be null or of another kind, and a getter then
// still returns its default.
bool PreferenceStore::HasKey(const std::string& key) const { return values_.contains(key); }

// Does nothing for an unknown key. The file keeps the entry until the next successful Commit.
void PreferenceStore::DeleteKey(const std::string& key) { values_.erase(key); }

bool PreferenceStore::Commit() {
  if (!read_error_.empty()) {
    engine::Log::Error("cannot commit the preferences: the file could not be read (" + read_error_ + ")");
    return false;
  }
  const std::string text = boost::json::serialize(values_);
  boost::system::error_code ec;
  const boost::json::value back = ParseLeniently(text, ec);
  // Guards the file on disk: text that fails to parse or comes back different is never written, so
  // the previous file stays.
  if (ec || !ReadsBackAs(back, values_)) {
    engine::Log::Error("cannot commit the preferences: their text would not read back as the same values");
    return false;
  }
  // values_ is untouched by a failed write, so the caller can call Commit again.
  const std::string error = DurableFile::Replace(file_, text);
  if (error.empty()) return true;
  engine::Log::Error("cannot commit the preferences: " + error);
  return false;
}

}  // namespace vitrina::store
