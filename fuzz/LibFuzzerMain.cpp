// The libFuzzer program of the target VITRINA_FUZZ_TARGET: a broken contract is a finding, like
// a crash, so the fuzzer keeps the input that showed it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "checks/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vitrina::fuzz::FuzzTarget& target = vitrina::fuzz::FuzzTarget::Named(VITRINA_FUZZ_TARGET);
  const std::string problem = target.check(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", VITRINA_FUZZ_TARGET, problem.c_str());
    std::abort();
  }
  return 0;
}
