/*
 * Steps through the arguments with two indexes: `next_` is the first unread argument, and
 * `current_` stays on the option so that errors can still name it after its value is read.
 */
#include "host-common/OptionReader.h"

#include <charconv>
#include <stdexcept>

namespace vitrina::hostcommon {

bool OptionReader::Next() {
  if (next_ >= args_.size()) return false;
  current_ = next_++;
  return true;
}

const std::string& OptionReader::Value() {
  if (next_ >= args_.size()) throw std::invalid_argument(option() + " needs a value");
  return args_[next_++];
}

long long OptionReader::WholeNumber(long long low, long long high) {
  const std::string& text = Value();
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing must reach the end of the text: "80x" stops at the "x" and is refused, as are an empty
  // text and a number too large for long long.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    throw std::invalid_argument(option() + " needs a whole number from " + std::to_string(low) + " to " +
                                std::to_string(high) + ", not \"" + text + "\"");
  }
  return value;
}

void OptionReader::RejectUnknown() const { throw std::invalid_argument("unknown option " + option()); }

}  // namespace vitrina::hostcommon
