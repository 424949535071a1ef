/*
 * Turns the program's arguments into a set of options, or into an error message for the user.
 * Parse walks the list once from left to right and stops at the first argument it cannot accept,
 * returning no options at all in that case. Options that take a value consume the argument after
 * them. Nothing is opened or checked on disk here: paths are stored as given.
 */
#include "CommandLine.h"

#include <charconv>

namespace vitrina {

// `args` must not include the program's own name, which would be refused as an unknown option.
// When an option is repeated, the last one wins.
CommandLineParse CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves the loop's own index on, so the value is not read again as an option. It takes the
    // next argument whatever it looks like: after "--data-dir", "--headless" is a folder name. It
    // fails only at the end of the list.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad argument further along still yields an error instead
      // of the help text.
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
      // from_chars skips no spaces and accepts no plus sign. It stops at the first character that
      // does not fit, so "12x" is caught by the end check, while an empty text or a number too
      // large for the type is caught by `ec`.
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
      if (ec != std::errc() || end != text.data() + text.size() || frames <= 0) {
        return {std::nullopt, "--frames needs a positive whole number, not \"" + text + "\""};
      }
      options.frames = frames;
    } else if (arg == "--screen") {
      if (!value(text)) return {std::nullopt, "--screen needs a size WxH"};
      const std::size_t x = text.find('x');
      int w = 0, h = 0;
      // For "1080x1920" `mid` points at the "x", and the two numbers are read from either side of
      // it. Without an "x" it points at the end, and the height's result is made a failure by hand
      // so that nothing is read past the text.
      const char* mid = text.data() + (x == std::string::npos ? text.size() : x);
      const auto wr = std::from_chars(text.data(), mid, w);
      const auto hr = x == std::string::npos ? std::from_chars_result{mid, std::errc::invalid_argument}
                                             : std::from_chars(mid + 1, text.data() + text.size(), h);
      // Both numbers must fill their side completely: "1080x1920x2" fails because the height stops
      // at the second "x". Each side may be from 1 to 16384.
      if (wr.ec != std::errc() || wr.ptr != mid || hr.ec != std::errc() || hr.ptr != text.data() + text.size() || w <= 0 ||
          h <= 0 || w > 16384 || h > 16384) {
        return {std::nullopt, "--screen needs a size WxH in pixels, such as 1080x1920, not \"" + text + "\""};
      }
      options.screenWidth = w;
      options.screenHeight = h;
    } else if (arg == "--gallery") {
      options.gallery = true;
    } else if (arg == "--font") {
      if (!value(text) || text.empty()) return {std::nullopt, "--font needs a file"};
      options.fontFile = text;
    } else if (arg == "--screenshot") {
      if (!value(text) || text.empty()) return {std::nullopt, "--screenshot needs a file"};
      options.screenshotFile = text;
    } else {
      return {std::nullopt, "unknown option \"" + arg + "\""};
    }
  }
  return {options, ""};
}

std::string CommandLine::Usage() {
  // Written by hand apart from Parse, so a new option or a changed default has to be entered in
  // both places.
  return "usage: vitrina [options]\n"
         "  --data-dir DIR      the persistent data folder (default: $XDG_DATA_HOME/vitrina)\n"
         "  --settings FILE     the settings file (default: settings.json in the data folder)\n"
         "  --headless          no window and no sound device\n"
         "  --frames N          stop after N frames\n"
         "  --until-refreshed   stop once the start-up catalogue refresh has ended;\n"
         "                      exit status 0 when it succeeded, 2 when it failed\n"
         "  --screen WxH        the screen size in pixels (default 1080x1920, portrait)\n"
         "  --gallery           show a screen of every widget instead of the app\n"
         "  --font FILE         the TrueType font to draw text with (default: DejaVu Sans)\n"
         "  --screenshot FILE   write the last frame drawn as PNG when the app ends\n"
         "  --script FILE       perform the commands of FILE (wait, wait-until-refreshed, tap,\n"
         "                      tap-text, tap-name, drag, back, type, screenshot, dump, quit);\n"
         "                      exit status 3 when a line cannot be carried out\n"
         "  --stats             print one JSON line of the run's figures on standard output\n"
         "                      at exit\n"
         "  --help              show this text\n";
}

}  // namespace vitrina
