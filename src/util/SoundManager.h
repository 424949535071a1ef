#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SingleInstance.h"

namespace vitrina {

namespace media {
class AudioClip;
class AudioSource;
}  // namespace media

// Plays the interface's short sounds by number. Sound numbers: 0 a button tap, 1 more coins than
// were stored, 4 a completed page turn of the photo carousel; `fxClips` holds at least five clips.
//
// The first SoundManager to be created registers itself and keeps its element across screen
// reloads; a later one destroys its own element during its creation step. The registration ends
// when the registered component is destroyed. UI thread only.
class SoundManager : public engine::Component {
 public:
  // Set by the screen construction: the source the effects play on, and the clips by number.
  media::AudioSource* menuMusic = nullptr;
  std::vector<std::shared_ptr<const media::AudioClip>> fxClips;

  // The registered SoundManager, or else the first one found in the live runtime's screen, which
  // is then registered. Null when there is none.
  static SoundManager* instance();

  // Plays fxClips[clip] once on menuMusic, mixed over whatever it is playing. A number outside
  // fxClips, or no menuMusic, is logged as one error line and nothing plays.
  void PlaySound(int clip);

 protected:
  void Awake() override;

 private:
  static engine::SingleInstance<SoundManager> registered_;
};

}  // namespace vitrina
