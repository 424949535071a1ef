#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vitrina {

// The figures of one run of the app, printed by --stats as one JSON line:
//   {"frames": N, "first_step_ms": F, "longest_step_ms": X, "refresh_ms": R, "requests": Q,
//    "peak_rss_mb": M}
// A step is one frame's UI-thread work; the first (start-up: the creation steps, opening the
// stores, and the first frame) is reported apart and not counted in the longest. refresh_ms runs
// from the start of the run to the end of the start-up refresh, null when it has not ended.
struct RunFigures {
  long long frames = 0;
  double firstStepMs = 0;
  double longestStepMs = 0;
  std::optional<double> refreshMs;
  std::size_t requests = 0;

  // The JSON line, with the process's peak resident memory so far.
  std::string ToJson() const;
};

}  // namespace vitrina
