#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vitrina {

// The options of `vitrina`. Absent paths are filled with their defaults by the app.
struct CommandLine {
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> settingsFile;
  std::optional<std::filesystem::path> scriptFile;
  bool headless = false;
  long long frames = 0;  // 0: no limit
  bool untilRefreshed = false;
  bool stats = false;
  bool help = false;
  int screenWidth = 1080;  // --screen WxH, in pixels
  int screenHeight = 1920;
  bool gallery = false;
  std::optional<std::filesystem::path> fontFile;
  std::optional<std::filesystem::path> screenshotFile;

  static struct CommandLineParse Parse(const std::vector<std::string>& args);
  static std::string Usage();
};

struct CommandLineParse {
  std::optional<CommandLine> options;
  std::string error;  // set when options is empty
};

}  // namespace vitrina
