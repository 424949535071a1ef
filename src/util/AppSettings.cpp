#include "util/AppSettings.h"

#include <sys/stat.h>

#include <algorithm>
#include <boost/json.hpp>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace vitrina {

namespace {

// "line L, column C" of the byte at `offset` of `text`, both counted from 1.
std::string Position(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - line_start + 1);
}

std::optional<std::chrono::seconds> WholeSecondsAboveZero(const std::string& text) {
  std::int32_t seconds = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seconds);
  // The whole text must be the number: "60s" stops before the end, " 60" and "+60" do not parse,
  // and a value too large for 32 bits sets `error`.
  if (text.empty() || error != std::errc() || stop != end || seconds <= 0) return std::nullopt;
  return std::chrono::seconds(seconds);
}

}  // namespace

AppSettings::AppSettings() {
  values_[kAccountApiUser] = "pirnsmcm";
  values_[kLoginServiceUser] = "fml_vonit";
}

AppSettings::LoadResult AppSettings::Load(const std::filesystem::path& file, bool must_exist) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::error_code ec;
    // Only a file that is not there falls back to the built-in values; one that exists but cannot
    // be opened is an error even when `must_exist` is false.
    if (!must_exist && !std::filesystem::exists(file, ec)) return {AppSettings(), "", ""};
    return {std::nullopt, "cannot read the settings file " + file.string(), ""};
  }
  std::ostringstream text;
  text << in.rdbuf();
  LoadResult result = Parse(text.str(), file.string());
  struct stat info {};
  // Looks at the read bits for group and others: mode 0640 warns, 0600 does not. The settings are
  // still returned.
  if (result.settings && ::stat(file.c_str(), &info) == 0 && (info.st_mode & (S_IRGRP | S_IROTH)) != 0) {
    result.warning = "the settings file " + file.string() +
                     " is readable by other users; it holds secrets, so make it private (chmod 600)";
  }
  return result;
}

AppSettings::LoadResult AppSettings::Parse(const std::string& text, const std::string& origin) {
  boost::system::error_code ec;
  boost::json::stream_parser parser;
  const std::size_t consumed = parser.write(text.data(), text.size(), ec);
  if (!ec) parser.finish(ec);
  if (ec) {
    return {std::nullopt,
            "the settings file " + origin + " is not valid JSON at " + Position(text, consumed) + ": " + ec.message(),
            ""};
  }
  const boost::json::value parsed = parser.release();
  if (!parsed.is_object()) {
    return {std::nullopt, "the settings file " + origin + " is not a JSON object", ""};
  }
  AppSettings settings;
  for (const auto& [key, value] : parsed.as_object()) {
    if (!value.is_string()) {
      return {std::nullopt, "the setting \"" + std::string(key) + "\" in " + origin + " is not a string", ""};
    }
    settings.values_[std::string(key)] = std::string(value.as_string());
  }
  for (const char* key : {kContentRequestTimeout, kStreamStallTimeout}) {
    if (!settings.Seconds(key, std::chrono::seconds(1))) {
      return {std::nullopt,
              std::string("the setting \"") + key + "\" in " + origin + " is not a whole number of seconds above 0", ""};
    }
  }
  return {std::move(settings), "", ""};
}

std::optional<std::string> AppSettings::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

std::optional<std::chrono::seconds> AppSettings::Seconds(const char* key, std::chrono::seconds fallback) const {
  const std::optional<std::string> value = Get(key);
  if (!value) return fallback;
  return WholeSecondsAboveZero(*value);
}

std::optional<std::chrono::seconds> AppSettings::ContentRequestTimeout() const {
  return Seconds(kContentRequestTimeout, kDefaultContentRequestTimeout);
}

std::optional<std::chrono::seconds> AppSettings::StreamStallTimeout() const {
  return Seconds(kStreamStallTimeout, kDefaultStreamStallTimeout);
}

std::vector<std::string> AppSettings::SecretValues() const {
  std::vector<std::string> secrets;
  // A new key that holds a secret must be added to this list, or its value is not returned for
  // masking.
  for (const char* key : {kContentApiSecret, kAccountApiPassword, kLoginServicePassword, kLoginHashSeed}) {
    if (std::optional<std::string> value = Get(key)) secrets.push_back(std::move(*value));
  }
  return secrets;
}

}  // namespace vitrina
