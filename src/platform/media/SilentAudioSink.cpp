/*
 * Records each requested clip's name and volume in call order and reports success, so callers
 * proceed as if the sound had played.
 */
#include "platform/media/SilentAudioSink.h"

#include "platform/media/AudioClip.h"

namespace vitrina::media {

bool SilentAudioSink::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
  played_.push_back({clip->name(), volume});
  return true;
}

std::vector<std::string> SilentAudioSink::playedNames() const {
  std::vector<std::string> names;
  for (const Played& p : played_) names.push_back(p.clip);
  return names;
}

}  // namespace vitrina::media
