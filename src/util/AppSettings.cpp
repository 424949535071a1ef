#include "util/AppSettings.h"

#include <sys/stat.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>

namespace vitrina {

AppSettings::AppSettings() {
  values_[kAccountApiUser] = "pirnsmcm";
  values_[kLoginServiceUser] = "fml_vonit";
}

AppSettings::LoadResult AppSettings::Load(const std::filesystem::path& file, bool must_exist) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::error_code ec;
    if (!must_exist && !std::filesystem::exists(file, ec)) return {AppSettings(), "", ""};
    return {std::nullopt, "cannot read the settings file " + file.string(), ""};
  }
  std::ostringstream text;
  text << in.rdbuf();
  LoadResult result = Parse(text.str(), file.string());
  struct stat info {};
  if (result.settings && ::stat(file.c_str(), &info) == 0 && (info.st_mode & (S_IRGRP | S_IROTH)) != 0) {
    result.warning = "the settings file " + file.string() +
                     " is readable by other users; it holds secrets, so make it private (chmod 600)";
  }
  return result;
}

AppSettings::LoadResult AppSettings::Parse(const std::string& text, const std::string& origin) {
  boost::system::error_code ec;
  boost::json::value parsed = boost::json::parse(text, ec);
  if (ec || !parsed.is_object()) {
    return {std::nullopt, "the settings file " + origin + " is not a JSON object", ""};
  }
  AppSettings settings;
  for (const auto& [key, value] : parsed.as_object()) {
    if (!value.is_string()) {
      return {std::nullopt, "the setting \"" + std::string(key) + "\" in " + origin + " is not a string", ""};
    }
    settings.values_[std::string(key)] = std::string(value.as_string());
  }
  return {std::move(settings), "", ""};
}

std::optional<std::string> AppSettings::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

}  // namespace vitrina
