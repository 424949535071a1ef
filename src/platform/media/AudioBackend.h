#pragma once

#include <memory>

namespace vitrina::engine {
class Runtime;
}

namespace vitrina::media {

class AudioClip;

// Where sounds go: a sound device, or a silent sink. One per run, chosen at start and kept as the
// runtime's AudioBackend service. UI thread only.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Starts `clip` once at `volume` (0..1), mixed over whatever is playing; nothing playing is
  // stopped. Returns false, with a log line, when it could not start (for example every mixing
  // channel is busy).
  virtual bool PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) = 0;
  // True for a backend that plays nothing.
  virtual bool silent() const = 0;

  // Chooses the backend of this run and registers it as the runtime's AudioBackend service:
  // the silent sink when `headless` or when no sound device can be opened (logged), SDL_mixer on
  // the default sound device otherwise.
  static AudioBackend& Install(engine::Runtime& runtime, bool headless);
};

}  // namespace vitrina::media
