#pragma once

#include <string>
#include <string_view>

namespace vitrina::engine {

// The names the app's own threads carry, so that a profiler, a debugger or /proc tells them apart:
// "vitrina-net" (the network thread), "vitrina-work-N" (worker N of the pool, from 0), and so on.
// The system keeps at most 15 bytes of a name; a longer one is cut there.
class ThreadName {
 public:
  // Names the calling thread. Any thread; a failure of the system is ignored.
  static void Set(std::string_view name);
  // The calling thread's name, as the system keeps it. Any thread.
  static std::string Get();
};

}  // namespace vitrina::engine
