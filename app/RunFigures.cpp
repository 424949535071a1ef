/*
 * Turns the counters gathered during a run into one line of JSON. The caller fills the fields;
 * ToJson adds the process's CPU time and peak memory, read at the moment of the call, so it
 * belongs at the end of the run.
 */
#include "RunFigures.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vitrina {

namespace {

// A figure with two decimals, as JSON writes a number.
std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// The nearest-rank percentile `p` of sorted figures, as JSON; null when there are none.
std::string Percentile(const std::vector<float>& sorted, double p) {
  if (sorted.empty()) return "null";
  // Nearest rank counts from 1: for 10 steps, p = 95 gives ceil(9.5) = 10, index 9, the longest
  // step; p = 50 gives rank 5, index 4. The clamp keeps the index inside the vector for a rank of
  // 0 too.
  const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  return Figure(sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1]);
}

}  // namespace

std::string RunFigures::ToJson() const {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss counts KB here
  const double cpu_s = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  // Percentile needs ascending order; sorting a copy keeps this method const and the steps in the
  // order they ran.
  std::vector<float> sorted = stepsAfterFirstMs;
  std::sort(sorted.begin(), sorted.end());
  return "{\"frames\": " + std::to_string(frames) + ", \"frames_drawn\": " + std::to_string(framesDrawn) +
         ", \"first_step_ms\": " + Figure(firstStepMs) + ", \"longest_step_ms\": " + Figure(longestStepMs) +
         ", \"step_ms_p50\": " + Percentile(sorted, 50) + ", \"step_ms_p95\": " + Percentile(sorted, 95) +
         ", \"step_ms_p99\": " + Percentile(sorted, 99) + ", \"refresh_ms\": " + (refreshMs ? Figure(*refreshMs) : "null") +
         ", \"requests\": " + std::to_string(requests) + ", \"cpu_s\": " + Figure(cpu_s) + ", \"peak_rss_mb\": " + Figure(peak_mb) +
         "}";
}

}  // namespace vitrina
