#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vitrina::engine {

enum class LogLevel { Info, Error };

// The debug log: plain lines at an information and an error level.
// By default lines go to standard error, one a line, the message text exactly as written.
// UI thread only, like every caller in the app; workers post their messages to the UI thread.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Replaces the sink and returns the previous one. An empty sink restores standard error.
  static Sink SetSink(Sink sink);

  // From now on every occurrence of each of `values` in a message reaches the sink as "***"
  // (longer values first, so a value that holds another is masked whole); a value of fewer than
  // 8 characters only where it stands alone, not inside a run of letters and digits. Replaces
  // the values given before; empty values are ignored, and an empty list masks nothing. The
  // caller gives every form in which a secret may appear (raw, percent-encoded...).
  static void MaskValues(std::vector<std::string> values);
};

// Collects log lines while it lives, then restores the previous sink. For tests.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  // True when some line of the level contains `fragment`.
  bool Contains(std::string_view fragment, LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view exact_text) const;
  std::vector<std::string> Texts() const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Log::Sink previous_;
};

}  // namespace vitrina::engine
