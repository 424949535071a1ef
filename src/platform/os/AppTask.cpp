/*
 * Holds one process-wide callback for leaving the foreground and runs it on request, or writes a
 * log line while none is set.
 */
#include "platform/os/AppTask.h"

#include <utility>

#include "platform/engine/Log.h"

namespace vitrina::os {

namespace {

AppTask::Backend& CurrentBackend() {
  // Function-local, so it is constructed on first use, whatever the order of static
  // initialisation.
  static AppTask::Backend backend;
  return backend;
}

}  // namespace

void AppTask::MoveTaskToBack() {
  if (const Backend& backend = CurrentBackend()) {
    backend();
    return;
  }
  engine::Log::Info("The app moves to the background (no window to minimise); it keeps running.");
}

AppTask::Backend AppTask::SetBackend(Backend backend) { return std::exchange(CurrentBackend(), std::move(backend)); }

}  // namespace vitrina::os
