/*
 * Answers a request for the cast settings screen with one log line.
 */
#include "platform/os/SystemSettings.h"

#include "platform/engine/Log.h"

namespace vitrina::os {

void SystemSettings::OpenCastSettings() {
  engine::Log::Info("Cast: this system has no cast settings screen; nothing was opened");
}

}  // namespace vitrina::os
