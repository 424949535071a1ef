#pragma once

#include <string>
#include <vector>

namespace vitrina::hostcommon {

// Walks a host's command line one option at a time; every error it throws is a
// std::invalid_argument naming the option at fault.
//
//   for (OptionReader options(args); options.Next();) {
//     if (options.option() == "--port") port = static_cast<int>(options.WholeNumber(0, 65535));
//     else if (options.option() == "--seed-file") seed_file = options.Value();
//     else options.RejectUnknown();
//   }
class OptionReader {
 public:
  // `args` must outlive the reader.
  explicit OptionReader(const std::vector<std::string>& args) : args_(args) {}

  // Moves to the next option; false once every argument has been read.
  bool Next();
  // The option moved to by the last Next that returned true.
  const std::string& option() const { return args_[current_]; }
  // The argument after the option, which Next then skips. Throws "OPTION needs a value" when none follows.
  const std::string& Value();
  // Value read as a whole number from `low` to `high`. Throws "OPTION needs a whole number from LOW
  // to HIGH, not "TEXT"" otherwise.
  long long WholeNumber(long long low, long long high);
  // Throws "unknown option OPTION".
  [[noreturn]] void RejectUnknown() const;

 private:
  const std::vector<std::string>& args_;
  std::size_t current_ = 0;
  std::size_t next_ = 0;
};

}  // namespace vitrina::hostcommon
