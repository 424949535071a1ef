#pragma once

// Reading JSON into records by exact key names.
// A record is a struct described with BOOST_DESCRIBE_STRUCT (or BOOST_DESCRIBE_CLASS); each described
// member, public or private, is read from the object key of the same name:
//   - a missing key leaves the member as the record's default made it;
//   - keys the record does not name are ignored;
//   - a value of the wrong type fails, as does null (except for std::optional and boost::json::value);
//   - member types: std::string, bool, integers (only JSON integers that fit the type: 2^40 does
//     not fit a 32-bit member; 5.0 is not an integer), float and double (any number),
//     std::vector<T>, std::optional<T> (a missing key or null gives nullopt), nested records,
//     and boost::json::value (any value, kept as it is);
//   - a text nested deeper than kMaxJsonDepth levels fails.
// Every failure throws JsonMappingError.

#include <boost/describe.hpp>
#include <boost/json.hpp>
#include <boost/mp11.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/net/JsonMappingError.h"

namespace vitrina::net {

inline constexpr int kMaxJsonDepth = 64;

// Parses one JSON text with the depth cap. Throws JsonMappingError.
boost::json::value ParseJson(std::string_view text);

namespace json_mapping_detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

[[noreturn]] void Fail(const std::string& path, std::string_view expected, const boost::json::value& got);
[[noreturn]] void FailRange(const std::string& path, std::string_view type, const boost::json::value& got);

// Where a value sits in the text, written out only for an error message: a root text ("" for
// the top), or a member name or array index under a parent that outlives it.
struct Path {
  const Path* parent = nullptr;
  std::string_view name;
  std::size_t index = 0;
  bool isIndex = false;

  // "a.b[2].c", as the error messages name a value.
  std::string Text() const {
    if (parent == nullptr) return std::string(name);
    std::string text = parent->Text();
    if (isIndex) return text + "[" + std::to_string(index) + "]";
    return text.empty() ? std::string(name) : text + "." + std::string(name);
  }
};

template <typename T>
void Read(const boost::json::value& value, T& out, const Path& path);

// Read with the path given as text.
template <typename T>
void Read(const boost::json::value& value, T& out, const std::string& path) {
  Read(value, out, Path{nullptr, path});
}

template <typename T>
void ReadInteger(const boost::json::value& value, T& out, const Path& path) {
  if (value.is_int64()) {
    const std::int64_t number = value.get_int64();
    if (!std::in_range<T>(number)) FailRange(path.Text(), sizeof(T) == 4 ? "a 32-bit integer" : "an integer", value);
    out = static_cast<T>(number);
  } else if (value.is_uint64()) {
    const std::uint64_t number = value.get_uint64();
    if (!std::in_range<T>(number)) FailRange(path.Text(), sizeof(T) == 4 ? "a 32-bit integer" : "an integer", value);
    out = static_cast<T>(number);
  } else {
    Fail(path.Text(), "an integer", value);
  }
}

template <typename T>
void ReadRecord(const boost::json::value& value, T& out, const Path& path) {
  const boost::json::object* object = value.if_object();
  if (object == nullptr) Fail(path.Text(), "an object", value);
  using Members = boost::describe::describe_members<
      T, boost::describe::mod_public | boost::describe::mod_private | boost::describe::mod_inherited>;
  boost::mp11::mp_for_each<Members>([&](auto member) {
    if (const boost::json::value* field = object->if_contains(member.name)) {
      Read(*field, out.*member.pointer, Path{&path, member.name});
    }
  });
}

template <typename T>
void Read(const boost::json::value& value, T& out, const Path& path) {
  if constexpr (std::is_same_v<T, boost::json::value>) {
    out = value;
  } else if constexpr (IsOptional<T>::value) {
    if (value.is_null()) {
      out.reset();
    } else {
      Read(value, out.emplace(), path);
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    const boost::json::string* text = value.if_string();
    if (text == nullptr) Fail(path.Text(), "a string", value);
    out.assign(text->data(), text->size());
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_bool()) Fail(path.Text(), "true or false", value);
    out = value.get_bool();
  } else if constexpr (std::is_integral_v<T>) {
    ReadInteger(value, out, path);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) Fail(path.Text(), "a number", value);
    out = static_cast<T>(value.to_number<double>());
  } else if constexpr (IsVector<T>::value) {
    const boost::json::array* array = value.if_array();
    if (array == nullptr) Fail(path.Text(), "an array", value);
    out.clear();
    out.resize(array->size());
    for (std::size_t i = 0; i < array->size(); ++i) Read((*array)[i], out[i], Path{&path, {}, i, true});
  } else if constexpr (boost::describe::has_describe_members<T>::value) {
    ReadRecord(value, out, path);
  } else {
    static_assert(sizeof(T) == 0, "this member type has no JSON mapping");
  }
}

}  // namespace json_mapping_detail

// Reads a parsed value into a record (or any supported type). Throws JsonMappingError.
template <typename T>
T FromJsonValue(const boost::json::value& value) {
  T out{};
  json_mapping_detail::Read(value, out, std::string());
  return out;
}

// Parses `text` and reads it into a record. Throws JsonMappingError.
template <typename T>
T FromJson(std::string_view text) {
  return FromJsonValue<T>(ParseJson(text));
}

}  // namespace vitrina::net
