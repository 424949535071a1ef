/*
 * Keeps two count maps and a list of lines in step under one mutex. Record updates all three under
 * a single lock, so another thread never finds a request half recorded. Readers get copies or
 * numbers, and Reset empties the three together.
 */
#include "host-common/RequestLog.h"

#include <cstdio>

namespace vitrina::hostcommon {

void RequestLog::Record(const std::string& path, const std::string& category, const std::string& line) {
  std::lock_guard lock(mutex_);
  ++by_path_[path];
  ++by_category_[{path, category}];
  lines_.push_back(line);
  if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
}

int RequestLog::Count(const std::string& path) const {
  std::lock_guard lock(mutex_);
  // Unlike operator[], find adds no zero entry for a path that was never requested.
  const auto it = by_path_.find(path);
  return it == by_path_.end() ? 0 : it->second;
}

int RequestLog::Count(const std::string& path, const std::string& category) const {
  std::lock_guard lock(mutex_);
  const auto it = by_category_.find({path, category});
  return it == by_category_.end() ? 0 : it->second;
}

int RequestLog::Total() const {
  std::lock_guard lock(mutex_);
  int total = 0;
  // Record counts a request once in `by_path_`, whatever its category, so none is added twice.
  for (const auto& [path, count] : by_path_) total += count;
  return total;
}

std::vector<std::string> RequestLog::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void RequestLog::Reset() {
  std::lock_guard lock(mutex_);
  by_path_.clear();
  by_category_.clear();
  lines_.clear();
}

}  // namespace vitrina::hostcommon
