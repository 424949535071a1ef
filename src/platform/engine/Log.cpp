/*
 * Sends log messages to one process-wide sink, or to standard error when none is set, after
 * replacing registered secret values with stars. Info and Error both go through Write, so masking
 * happens before any sink sees the text. LogCapture swaps itself in as the sink through SetSink,
 * keeps the masked lines for searching, and puts the earlier sink back when it is destroyed.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vitrina::engine {

namespace {

// One line a message, the text exactly as written; the level does not show.
void WriteToStandardError(LogLevel, std::string_view message) {
  // Text and newline are joined first so that they go out in a single fwrite.
  std::string line(message);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
}

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

std::vector<std::string>& MaskedValues() {
  static std::vector<std::string> values;
  return values;
}

// A value shorter than this is masked only where it stands as a whole token: masked inside
// words, a secret of a letter or two would garble every line and spell itself out in the stars.
constexpr std::size_t kMaskedInsideWordsFrom = 8;

// The cast matters: isalnum is undefined for negative values, which bytes of UTF-8 text can be
// where char is signed.
bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The ends of the text count as boundaries: "abc" stands alone in "id=abc;" but not in "abcd".
bool StandsAlone(const std::string& text, std::size_t at, std::size_t size) {
  return (at == 0 || !IsWordCharacter(text[at - 1])) && (at + size >= text.size() || !IsWordCharacter(text[at + size]));
}

std::string Masked(std::string_view message) {
  std::string text(message);
  for (const std::string& value : MaskedValues()) {
    const bool anywhere = value.size() >= kMaskedInsideWordsFrom;
    for (std::size_t at = text.find(value); at != std::string::npos;) {
      if (anywhere || StandsAlone(text, at, value.size())) {
        text.replace(at, value.size(), "***");
        // Resumes after the three stars just written, so a value that itself occurs in "***"
        // cannot match its own replacement forever.
        at = text.find(value, at + 3);
      } else {
        at = text.find(value, at + 1);
      }
    }
  }
  return text;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }

void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  std::string masked;
  // The masked string is declared outside this block because message becomes a view of it and is
  // used until the sink returns.
  if (!MaskedValues().empty()) {
    masked = Masked(message);
    message = masked;
  }
  const Sink& sink = CurrentSink();
  if (sink) {
    sink(level, message);
  } else {
    WriteToStandardError(level, message);
  }
}

void Log::MaskValues(std::vector<std::string> values) {
  // An empty string is found at every position, so none may reach Masked.
  std::erase_if(values, [](const std::string& value) { return value.empty(); });
  std::sort(values.begin(), values.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  MaskedValues() = std::move(values);
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

// Captures must end in the reverse order of their creation, since each restores the sink it found.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
  for (const Line& line : lines_) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const Line& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(std::string_view exact_text) const {
  int count = 0;
  for (const Line& line : lines_) {
    if (line.text == exact_text) ++count;
  }
  return count;
}

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> texts;
  for (const Line& line : lines_) texts.push_back(line.text);
  return texts;
}

}  // namespace vitrina::engine
