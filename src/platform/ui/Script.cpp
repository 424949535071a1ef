/*
 * Turns script text into a list of commands. Parse cuts the text into lines and passes those that
 * hold a command to ParseLine, which takes the name, pulls the arguments that name calls for off
 * an ArgumentReader, and then checks that nothing is left over. The reader keeps a view of the
 * unread tail, so each call goes on where the last one stopped. Bad input becomes an Invalid
 * command at its place in the list and does not stop the parse.
 */
#include "platform/ui/Script.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace vitrina::ui {

namespace {

using Kind = ScriptCommand::Kind;

// Reads the arguments of one line: words separated by blanks, and quoted strings.
class ArgumentReader {
 public:
  // Keeps a view and no copy: the line must outlive the reader. The arguments it returns are
  // strings of their own.
  explicit ArgumentReader(std::string_view rest) : rest_(rest) {}

  bool AtEnd() {
    SkipBlanks();
    return rest_.empty();
  }
  // Empty only when nothing but blanks is left. Quotes mean nothing here, so a quoted phrase would
  // be split at its first blank.
  std::optional<std::string> Word() {
    SkipBlanks();
    if (rest_.empty()) return std::nullopt;
    std::size_t end = 0;
    while (end < rest_.size() && !IsBlank(rest_[end])) ++end;
    std::string word(rest_.substr(0, end));
    rest_.remove_prefix(end);
    return word;
  }
  // A quoted string; sets `error` when the argument is missing, not quoted or not closed.
  std::optional<std::string> Quoted(std::string& error) {
    SkipBlanks();
    if (rest_.empty() || rest_.front() != '"') {
      error = "expects a quoted text";
      return std::nullopt;
    }
    std::string out;
    for (std::size_t i = 1; i < rest_.size(); ++i) {
      const char c = rest_[i];
      // A backslash before any other character is kept as it stands, so C:\tmp needs no doubling,
      // while a\"b reads as a"b.
      if (c == '\\' && i + 1 < rest_.size() && (rest_[i + 1] == '"' || rest_[i + 1] == '\\')) {
        out.push_back(rest_[++i]);
      } else if (c == '"') {
        // The closing quote is dropped as well; what follows it stays in the tail for the next
        // read or the final AtEnd check.
        rest_.remove_prefix(i + 1);
        return out;
      } else {
        out.push_back(c);
      }
    }
    error = "a quoted text is not closed";
    return std::nullopt;
  }
  // A quoted string, or else the rest of the line with its outer blanks removed.
  std::optional<std::string> QuotedOrRest(std::string& error) {
    SkipBlanks();
    // A name may hold blanks without quotes: tap-name Buy now looks for "Buy now". The unquoted
    // form uses up the line, so the AtEnd check then passes.
    if (!rest_.empty() && rest_.front() == '"') return Quoted(error);
    std::string_view all = rest_;
    while (!all.empty() && IsBlank(all.back())) all.remove_suffix(1);
    rest_ = {};
    if (all.empty()) {
      error = "expects an argument";
      return std::nullopt;
    }
    return std::string(all);
  }

 private:
  // Counting '\r' as a blank lets scripts with CRLF line ends parse like the others.
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
  void SkipBlanks() {
    while (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
  }
  std::string_view rest_;
};

std::optional<float> Number(const std::string& word) {
  float value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up, so "12px" is refused. from_chars also accepts "inf" and "nan",
  // which the last test keeps out of the coordinates.
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> Count(const std::string& word) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // "2.5" stops at the dot and "-1" is below 0, so both are refused; a number too large for an int
  // fails through `ec`.
  if (ec != std::errc() || end != word.data() + word.size() || value < 0) return std::nullopt;
  return value;
}

ScriptCommand ParseLine(std::string_view line, int number) {
  ScriptCommand command;
  command.line = number;
  ArgumentReader args(line);
  const std::string name = args.Word().value_or("");
  // Overrides the kind already set and drops numbers already read: "tap 5 x" has stored 5 by the
  // time x fails. The reason takes the place of any argument in `text`.
  auto invalid = [&](std::string reason) {
    command.kind = Kind::Invalid;
    command.numbers.clear();
    command.text = name + ": " + std::move(reason);
    return command;
  };
  auto numbers = [&](std::size_t count) -> bool {
    for (std::size_t i = 0; i < count; ++i) {
      const std::optional<std::string> word = args.Word();
      const std::optional<float> value = word ? Number(*word) : std::nullopt;
      if (!value) return false;
      command.numbers.push_back(*value);
    }
    return true;
  };
  std::string error;
  if (name == "wait") {
    command.kind = Kind::Wait;
    const std::optional<std::string> word = args.Word();
    const std::optional<int> frames = word ? Count(*word) : std::nullopt;
    if (!frames) return invalid("expects a number of frames");
    command.numbers.push_back(static_cast<float>(*frames));
  } else if (name == "wait-until-refreshed" || name == "back" || name == "quit") {
    command.kind = name == "back" ? Kind::Back : name == "quit" ? Kind::Quit : Kind::WaitUntilRefreshed;
  } else if (name == "tap") {
    command.kind = Kind::Tap;
    if (!numbers(2)) return invalid("expects X Y");
  } else if (name == "drag") {
    command.kind = Kind::Drag;
    if (!numbers(4)) return invalid("expects X1 Y1 X2 Y2 [FRAMES]");
    int frames = ScriptCommand::kDefaultDragFrames;
    // FRAMES may be left out, but a given 0 is refused because the driver divides by it.
    if (const std::optional<std::string> word = args.Word()) {
      const std::optional<int> given = Count(*word);
      if (!given || *given == 0) return invalid("FRAMES must be a positive whole number");
      frames = *given;
    }
    command.numbers.push_back(static_cast<float>(frames));
  } else if (name == "tap-text" || name == "type") {
    command.kind = name == "type" ? Kind::Type : Kind::TapText;
    std::optional<std::string> text = args.Quoted(error);
    if (!text) return invalid(error);
    command.text = std::move(*text);
  } else if (name == "wait-while-text") {
    command.kind = Kind::WaitWhileText;
    std::optional<std::string> element = args.Quoted(error);
    // The second text is read only if the first was good, so `error` still tells of the first
    // failure.
    std::optional<std::string> shown = element ? args.Quoted(error) : std::nullopt;
    if (!shown) return invalid("expects a quoted NAME and a quoted TEXT: " + error);
    command.text = std::move(*element);
    command.shown = std::move(*shown);
  } else if (name == "tap-name" || name == "wait-until-visible" || name == "screenshot" || name == "dump") {
    command.kind = name == "tap-name"             ? Kind::TapName
                   : name == "wait-until-visible" ? Kind::WaitUntilVisible
                   : name == "screenshot"         ? Kind::Screenshot
                                                  : Kind::Dump;
    std::optional<std::string> text = args.QuotedOrRest(error);
    if (!text) return invalid(error);
    command.text = std::move(*text);
  } else {
    command.kind = Kind::Invalid;
    command.text = "unknown command \"" + name + "\"";
    return command;
  }
  // Catches surplus arguments for the commands above, so "quit now" and "tap 1 2 3" are Invalid.
  if (!args.AtEnd()) return invalid("unexpected text after the arguments");
  return command;
}

}  // namespace

std::vector<ScriptCommand> Script::Parse(std::string_view source) {
  std::vector<ScriptCommand> commands;
  int number = 0;
  while (!source.empty()) {
    // Skipped lines are counted too, so the number matches the line in the script.
    ++number;
    const std::size_t end = source.find('\n');
    // Without a further newline `end` is npos and substr takes all that is left, so the last line
    // needs no line end.
    std::string_view line = source.substr(0, end);
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    std::size_t first = line.find_first_not_of(" \t\r");
    // Only a '#' that comes first after the blanks marks a comment; later in a line it is part of
    // the arguments.
    if (first == std::string_view::npos || line[first] == '#') continue;
    commands.push_back(ParseLine(line.substr(first), number));
  }
  return commands;
}

}  // namespace vitrina::ui
