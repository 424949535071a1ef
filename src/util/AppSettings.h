#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vitrina {

// The deployment settings of the app: the hosts of the services and the keys, secrets and
// passwords they need. Read once at start from a JSON object of string values; none has a
// built-in value except the two service users below. A runtime service: the app registers it,
// its users read it through engine::Runtime::Current()->Service<AppSettings>(). UI thread only.
struct AppSettingsLoadResult;

class AppSettings {
 public:
  using LoadResult = AppSettingsLoadResult;

  static constexpr const char* kContentHost = "content_host";
  static constexpr const char* kContentApiKey = "content_api_key";
  static constexpr const char* kContentApiSecret = "content_api_secret";
  static constexpr const char* kAccountHost = "account_host";
  static constexpr const char* kAccountApiUser = "account_api_user";
  static constexpr const char* kAccountApiPassword = "account_api_password";
  static constexpr const char* kLoginHost = "login_host";
  static constexpr const char* kLoginServiceUser = "login_service_user";
  static constexpr const char* kLoginServicePassword = "login_service_password";
  static constexpr const char* kLoginHashSeed = "login_hash_seed";
  static constexpr const char* kWebHost = "web_host";
  static constexpr const char* kStoreDetailsUrl = "store_details_url";
  static constexpr const char* kPackageId = "package_id";
  static constexpr const char* kChannelsFile = "channels_file";
  static constexpr const char* kCaFile = "ca_file";
  // The absolute path of a folder whose files the player may open by file address; none by default.
  static constexpr const char* kMediaRoot = "media_root";
  // The overall limit of one catalogue request, in whole seconds above 0.
  static constexpr const char* kContentRequestTimeout = "content_request_timeout_s";
  static constexpr std::chrono::seconds kDefaultContentRequestTimeout{60};
  // How long a stream may bring no data while it loads or plays before the player gives it up,
  // in whole seconds above 0.
  static constexpr const char* kStreamStallTimeout = "stream_stall_timeout_s";
  static constexpr std::chrono::seconds kDefaultStreamStallTimeout{15};

  // Settings with only the built-in values.
  AppSettings();

  // Reads the file. A file that is absent gives the built-in values when `must_exist` is false,
  // and an error otherwise. Text that is not JSON is an error naming the file, the line and the
  // column; a JSON value that is not an object, a value that is not a string, or a value that a
  // key does not accept (ContentRequestTimeout, StreamStallTimeout) is an error that names the
  // file and the key.
  static LoadResult Load(const std::filesystem::path& file, bool must_exist);
  // The same from JSON text; `origin` names the text in error messages.
  static LoadResult Parse(const std::string& text, const std::string& origin);

  // The value of `key`, or none when it is absent or empty.
  std::optional<std::string> Get(const std::string& key) const;
  void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }

  // The content_request_timeout_s setting: kDefaultContentRequestTimeout when it is absent or
  // empty, none when it is not a whole number of seconds above 0.
  std::optional<std::chrono::seconds> ContentRequestTimeout() const;
  // The stream_stall_timeout_s setting, read as ContentRequestTimeout is, with
  // kDefaultStreamStallTimeout.
  std::optional<std::chrono::seconds> StreamStallTimeout() const;
  // The values of the keys that hold secrets (the API secret, passwords, the hash seed), those
  // that are set, for the log to mask.
  std::vector<std::string> SecretValues() const;

 private:
  // The setting `key` in whole seconds above 0: `fallback` when it is absent or empty.
  std::optional<std::chrono::seconds> Seconds(const char* key, std::chrono::seconds fallback) const;

  std::map<std::string, std::string> values_;
};

struct AppSettingsLoadResult {
  std::optional<AppSettings> settings;  // empty when the file could not be used
  std::string error;                    // why, naming the file (or the key)
  std::string warning;                  // set when the file is readable by other users
};

}  // namespace vitrina
