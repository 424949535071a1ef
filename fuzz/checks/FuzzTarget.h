#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vitrina::fuzz {

// One fuzzed entry point of the app. Its check runs the code under test on any bytes and returns
// an empty text when that code kept its contract, otherwise what it broke; a fault that a
// sanitizer catches ends the process instead. The libFuzzer program of a target (fuzz_NAME) and
// the suite's replay of its kept inputs (fuzz/regressions/NAME/) call the same check.
// Checks run on one thread, one call at a time; they write nothing to the log.
struct FuzzTarget {
  std::string_view name;
  std::string (*check)(std::string_view input);

  // Every target.
  static const std::vector<FuzzTarget>& All();
  // The target of that name; none is a programming error.
  static const FuzzTarget& Named(std::string_view name);
};

}  // namespace vitrina::fuzz
