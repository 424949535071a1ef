#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <vector>

#include "platform/media/AudioBackend.h"

namespace vitrina::media {

// Sounds on the default sound device through SDL_mixer: each one-shot takes a free mixing
// channel of kChannels. Owns the SDL audio subsystem, the open device and the decoded clips
// (decoded on first play and kept until the backend goes). At most one exists at a time.
class SdlMixerAudio : public AudioBackend {
 public:
  static constexpr int kChannels = 16;

  // Opens the default sound device; null, with a log line, when it cannot be opened.
  static std::shared_ptr<SdlMixerAudio> Open();
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  bool PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) override;
  bool silent() const override { return false; }

  // Channels playing now.
  int playingChannels() const;

 private:
  SdlMixerAudio() = default;
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);

  struct Decoded {
    std::shared_ptr<const AudioClip> clip;
    std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)> chunk;
  };
  std::vector<Decoded> decoded_;
};

}  // namespace vitrina::media
