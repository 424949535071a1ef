/*
 * Forwards Cast to the platform layer and keeps no state.
 */
#include "player/CasterManager.h"

#include "platform/os/SystemSettings.h"

namespace vitrina {

void CasterManager::Cast() { os::SystemSettings::OpenCastSettings(); }

}  // namespace vitrina
