#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vitrina {

// The figures of one run of the app, printed by --stats as one JSON line:
//   {"frames": N, "frames_drawn": D, "first_step_ms": F, "longest_step_ms": X, "step_ms_p50": A,
//    "step_ms_p95": B, "step_ms_p99": C, "refresh_ms": R, "requests": Q, "cpu_s": S, "peak_rss_mb": M}
// A step is one frame's UI-thread work; the first (start-up: the creation steps, opening the
// stores, and the first frame) is reported apart and not counted in the longest nor in the
// percentiles (nearest rank over the steps after the first; null when there are none).
// frames_drawn counts the frames that submitted a picture. refresh_ms runs from the start of the
// run to the end of the start-up refresh, null when it has not ended. cpu_s is the process's user
// plus system CPU time so far, every thread's.
struct RunFigures {
  long long frames = 0;
  long long framesDrawn = 0;
  double firstStepMs = 0;
  double longestStepMs = 0;
  std::vector<float> stepsAfterFirstMs;
  std::optional<double> refreshMs;
  std::size_t requests = 0;

  // The JSON line, with the process's CPU time and peak resident memory so far.
  std::string ToJson() const;
};

}  // namespace vitrina
