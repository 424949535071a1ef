#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace vitrina::media {

class AudioClip;

// A component that plays sounds through the runtime's AudioBackend. UI thread only.
class AudioSource : public engine::Component {
 public:
  float volume() const { return volume_; }
  // Clamped to 0..1.
  void SetVolume(float volume);

  // Plays `clip` once at volume × `volumeScale`, mixed over whatever is playing, without stopping
  // anything. A null clip, a source that is not active and enabled, or a runtime without an
  // AudioBackend is logged and nothing plays.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1);

 private:
  float volume_ = 1;
};

}  // namespace vitrina::media
