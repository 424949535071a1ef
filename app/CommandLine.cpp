#include "CommandLine.h"

#include <charconv>

namespace vitrina {

CommandLineParse CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--until-refreshed") {
      options.untilRefreshed = true;
    } else if (arg == "--stats") {
      options.stats = true;
    } else if (arg == "--data-dir") {
      if (!value(text) || text.empty()) return {std::nullopt, "--data-dir needs a folder"};
      options.dataDir = text;
    } else if (arg == "--settings") {
      if (!value(text) || text.empty()) return {std::nullopt, "--settings needs a file"};
      options.settingsFile = text;
    } else if (arg == "--script") {
      if (!value(text) || text.empty()) return {std::nullopt, "--script needs a file"};
      options.scriptFile = text;
    } else if (arg == "--frames") {
      if (!value(text)) return {std::nullopt, "--frames needs a number"};
      long long frames = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
      if (ec != std::errc() || end != text.data() + text.size() || frames <= 0) {
        return {std::nullopt, "--frames needs a positive whole number, not \"" + text + "\""};
      }
      options.frames = frames;
    } else {
      return {std::nullopt, "unknown option \"" + arg + "\""};
    }
  }
  return {options, ""};
}

std::string CommandLine::Usage() {
  return "usage: vitrina [options]\n"
         "  --data-dir DIR      the persistent data folder (default: $XDG_DATA_HOME/vitrina)\n"
         "  --settings FILE     the settings file (default: settings.json in the data folder)\n"
         "  --headless          no window and no sound device\n"
         "  --frames N          stop after N frames\n"
         "  --until-refreshed   stop once the start-up catalogue refresh has ended;\n"
         "                      exit status 0 when it succeeded, 2 when it failed\n"
         "  --script FILE       perform the commands of FILE (wait, wait-until-refreshed, tap,\n"
         "                      tap-text, tap-name, drag, back, type, screenshot, dump, quit);\n"
         "                      exit status 3 when a line cannot be carried out\n"
         "  --stats             print one JSON line of the run's figures on standard output\n"
         "                      at exit\n"
         "  --help              show this text\n";
}

}  // namespace vitrina
