#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vitrina::ui {

// A script for the script driver: one command a line; blank lines and lines starting with '#'
// are skipped. Coordinates are screen pixels from the top-left corner, y down. Quoted arguments
// take \" and \\ as escapes. A line that does not parse is kept as a command of kind Invalid
// with the reason, so that the lines before it still run.
struct ScriptCommand {
  enum class Kind { Wait, WaitUntilRefreshed, WaitUntilVisible, WaitWhileText, Tap, TapText, TapName, Drag, Back, Type, Screenshot, Dump, Quit, Invalid };
  static constexpr int kDefaultDragFrames = 12;

  Kind kind = Kind::Invalid;
  int line = 0;                // 1-based line of the script
  std::vector<float> numbers;  // wait: {N}; tap: {X, Y}; drag: {X1, Y1, X2, Y2, FRAMES}
  std::string text;            // the text, name or file; for Invalid, the reason
  std::string shown;           // wait-while-text: the text waited out
};

class Script {
 public:
  static std::vector<ScriptCommand> Parse(std::string_view source);
};

}  // namespace vitrina::ui
