#include "util/SoundManager.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/AudioSource.h"

namespace vitrina {

engine::WeakRef<SoundManager> SoundManager::registered_;

namespace {

// The registered component, unless it is on its way out.
SoundManager* Alive(const engine::WeakRef<SoundManager>& ref) {
  SoundManager* manager = ref.Get();
  return manager != nullptr && !manager->IsDestroyed() ? manager : nullptr;
}

}  // namespace

SoundManager* SoundManager::instance() {
  if (SoundManager* registered = Alive(registered_)) return registered;
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr) return nullptr;
  SoundManager* found = runtime->screen().FindObjectOfType<SoundManager>();
  registered_ = found;
  return found;
}

void SoundManager::Awake() {
  Component::Awake();
  SoundManager* registered = Alive(registered_);
  if (registered != nullptr && registered != this) {
    screen().Destroy(element());
    return;
  }
  registered_ = this;
  screen().DontDestroyOnLoad(element());
}

void SoundManager::PlaySound(int clip) {
  if (clip < 0 || static_cast<std::size_t>(clip) >= fxClips.size()) {
    std::fprintf(stderr, "SoundManager: sound %d is outside fxClips, which holds %zu clips\n", clip, fxClips.size());
    std::abort();
  }
  if (menuMusic == nullptr) {
    engine::Log::Error("SoundManager on \"" + element().name() + "\": no menuMusic source; sound " + std::to_string(clip) +
                       " was not played.");
    return;
  }
  menuMusic->PlayOneShot(fxClips[static_cast<std::size_t>(clip)]);
}

}  // namespace vitrina
