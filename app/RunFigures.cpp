#include "RunFigures.h"

#include <sys/resource.h>

#include <cstdio>

namespace vitrina {

namespace {

// A figure with two decimals, as JSON writes a number.
std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

std::string RunFigures::ToJson() const {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss counts KB here
  return "{\"frames\": " + std::to_string(frames) + ", \"first_step_ms\": " + Figure(firstStepMs) +
         ", \"longest_step_ms\": " + Figure(longestStepMs) + ", \"refresh_ms\": " + (refreshMs ? Figure(*refreshMs) : "null") +
         ", \"requests\": " + std::to_string(requests) + ", \"peak_rss_mb\": " + Figure(peak_mb) + "}";
}

}  // namespace vitrina
