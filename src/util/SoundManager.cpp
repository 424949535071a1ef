/*
 * Plays one clip by its number on a shared source, after checking first the number and then the
 * source; a failed check logs one error and returns.
 */
#include "util/SoundManager.h"

#include <string>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/SingleInstance.h"
#include "platform/media/AudioSource.h"

namespace vitrina {

engine::SingleInstance<SoundManager> SoundManager::registered_;

SoundManager* SoundManager::instance() { return registered_.GetOrFind(false); }

void SoundManager::Awake() {
  Component::Awake();
  registered_.Claim(*this);
}

void SoundManager::PlaySound(int clip) {
  // Valid numbers run from 0 to size - 1: with five clips 4 passes and 5 is refused, and an empty
  // fxClips refuses every number.
  if (clip < 0 || static_cast<std::size_t>(clip) >= fxClips.size()) {
    engine::Log::Error("SoundManager on \"" + element().name() + "\": sound " + std::to_string(clip) +
                       " is outside fxClips, which holds " + std::to_string(fxClips.size()) + " clips; nothing played");
    return;
  }
  if (menuMusic == nullptr) {
    engine::Log::Error("SoundManager on \"" + element().name() + "\": no menuMusic source; sound " + std::to_string(clip) +
                       " was not played.");
    return;
  }
  menuMusic->PlayOneShot(fxClips[static_cast<std::size_t>(clip)]);
}

}  // namespace vitrina
