/*
 * Parses the same text twice, through AppSettings and through Boost.JSON, and compares the
 * outcomes. The Boost.JSON value, narrowed by TextObject, decides what is right: a null object
 * means the text had to be refused, otherwise accepted settings must match it member by member.
 */
#include "checks/SettingsFileCheck.h"

#include <boost/json.hpp>

#include "util/AppSettings.h"

namespace vitrina::fuzz {

namespace {

constexpr const char* kOrigin = "fuzzed-settings.json";

// The JSON object of the text when every value is a string: the settings it must give.
const boost::json::object* TextObject(const boost::json::value& value) {
  const boost::json::object* object = value.if_object();
  if (object == nullptr) return nullptr;
  for (const auto& member : *object) {
    if (!member.value().is_string()) return nullptr;
  }
  return object;
}

}  // namespace

std::string SettingsFileCheck::Run(std::string_view input) {
  const std::string text(input);
  const AppSettings::LoadResult result = AppSettings::Parse(text, kOrigin);
  boost::system::error_code ec;
  const boost::json::value reference = boost::json::parse(text, ec);
  const boost::json::object* object = ec ? nullptr : TextObject(reference);
  if (!result.settings) {
    if (result.error.find(kOrigin) == std::string::npos) return "an error that does not name the file: " + result.error;
    if (object == nullptr) return "";
    // The text was a proper object of texts, so the refusal has to concern a value: the error must
    // start with the name of one of its members.
    for (const auto& member : *object) {
      if (result.error.starts_with("the setting \"" + std::string(member.key()) + "\"")) return "";
    }
    return "an object of texts refused without naming one of its settings: " + result.error;
  }
  if (!result.error.empty()) return "settings given with an error: " + result.error;
  if (object == nullptr) return "accepted a text that is not a JSON object of texts";
  if (!result.settings->ContentRequestTimeout()) return "accepted an invalid request time-out";
  for (const auto& member : *object) {
    const std::string key(member.key());
    const std::string value(member.value().get_string());
    const std::optional<std::string> read = result.settings->Get(key);
    // A key that Get does not find counts as an empty text, so {"a":""} passes whether the setting
    // is absent or empty, while {"a":"x"} needs the value itself.
    if (read.value_or("") != value) return "the setting \"" + key + "\" reads \"" + read.value_or("") + "\", not \"" + value + "\"";
  }
  return "";
}

}  // namespace vitrina::fuzz
