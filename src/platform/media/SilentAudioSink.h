#pragma once

#include <string>
#include <vector>

#include "platform/media/AudioBackend.h"

namespace vitrina::media {

// The backend of headless runs and tests: plays nothing and remembers what it was asked to play.
class SilentAudioSink : public AudioBackend {
 public:
  struct Played {
    std::string clip;
    float volume;
  };

  bool PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) override;
  bool silent() const override { return true; }

  const std::vector<Played>& played() const { return played_; }
  // The clip names in the order they were played.
  std::vector<std::string> playedNames() const;
  void Clear() { played_.clear(); }

 private:
  std::vector<Played> played_;
};

}  // namespace vitrina::media
