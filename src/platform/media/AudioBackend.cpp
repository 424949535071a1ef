/*
 * Picks the run's sound output, falling back to a silent sink so that the runtime gets a backend
 * either way.
 */
#include "platform/media/AudioBackend.h"

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/SdlMixerAudio.h"
#include "platform/media/SilentAudioSink.h"

namespace vitrina::media {

AudioBackend& AudioBackend::Install(engine::Runtime& runtime, bool headless) {
  std::shared_ptr<AudioBackend> backend;
  if (!headless) backend = SdlMixerAudio::Open();
  if (!backend) {
    if (!headless) engine::Log::Info("No sound device could be opened; sounds are silent.");
    backend = std::make_shared<SilentAudioSink>();
  }
  // The reference is taken before the move below empties `backend`.
  AudioBackend& installed = *backend;
  runtime.SetService<AudioBackend>(std::move(backend));
  return installed;
}

}  // namespace vitrina::media
