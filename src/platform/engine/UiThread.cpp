/*
 * Aborts the process when a checked entry point is called from a thread other than the one the
 * live runtime records.
 */
#include "platform/engine/UiThread.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/engine/Runtime.h"

namespace vitrina::engine {

void UiThread::CheckLiveRuntime(const char* where) {
  const Runtime* runtime = Runtime::Current();
  if (runtime == nullptr || runtime->uiThread() == std::this_thread::get_id()) return;
  std::fprintf(stderr, "%s: called off the UI thread, which only may call it\n", where);
  std::abort();
}

}  // namespace vitrina::engine
