#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vitrina::hostcommon {

// The requests a host received: a count per path and per path and category, and one line each
// ("GET /Content/List.json rub=59281 -> 200 (5120 bytes)"). Lines never carry the query, so no
// key or secret is ever written. Any thread.
class RequestLog {
 public:
  explicit RequestLog(bool echo) : echo_(echo) {}

  void Record(const std::string& path, const std::string& category, const std::string& line);
  // Every request of the path, whatever its category.
  int Count(const std::string& path) const;
  int Count(const std::string& path, const std::string& category) const;
  int Total() const;
  std::vector<std::string> Lines() const;
  void Reset();

 private:
  bool echo_;
  mutable std::mutex mutex_;
  std::map<std::string, int> by_path_;
  std::map<std::pair<std::string, std::string>, int> by_category_;
  std::vector<std::string> lines_;
};

}  // namespace vitrina::hostcommon
