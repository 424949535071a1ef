/*
 * Checks a play request for a clip, an active source and an installed backend, in that order, and
 * logs the first one missing before anything reaches the backend.
 */
#include "platform/media/AudioSource.h"

#include <algorithm>
#include <string>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/AudioBackend.h"
#include "platform/media/AudioClip.h"

namespace vitrina::media {

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
  const std::string where = "Audio source on \"" + element().name() + "\": ";
  if (!clip) {
    engine::Log::Error(where + "no clip to play.");
    return;
  }
  if (!IsActiveAndEnabled()) {
    engine::Log::Error(where + "cannot play \"" + clip->name() + "\" while it is inactive or disabled.");
    return;
  }
  AudioBackend* backend = runtime().Service<AudioBackend>();
  if (backend == nullptr) {
    engine::Log::Error(where + "no audio backend is installed; \"" + clip->name() + "\" was not played.");
    return;
  }
  // `volumeScale` has no limits of its own, so the product is clamped: volume 0.5 with scale 3
  // gives 1.5 and plays at 1.
  backend->PlayOneShot(clip, std::clamp(volume_ * volumeScale, 0.0f, 1.0f));
}

}  // namespace vitrina::media
