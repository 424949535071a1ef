#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "host-common/Fault.h"

namespace vitrina::hostcommon {

// The faults set on a host, by path and, optionally, category. A path ending in "*" is a prefix:
// "/covers/*" applies to every path that begins with "/covers/". Any thread.
class FaultTable {
 public:
  // Sets the fault of `path` (every category when `category` is empty), replacing an earlier one.
  void Set(const std::string& path, const std::string& category, Fault fault);
  void Clear();
  // The fault for one request, counting it against the fault's `times`: the category's own
  // fault first, then the path's, then that of the longest prefix the path begins with; a fault
  // whose `times` are used up no longer applies.
  std::optional<Fault> Take(const std::string& path, const std::string& category);

  // Reads "PATH[@CATEGORY]=ITEMS" (see Fault::Parse) and sets it. Throws std::invalid_argument.
  void SetFromText(std::string_view text);

 private:
  std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, Fault> faults_;
};

}  // namespace vitrina::hostcommon
