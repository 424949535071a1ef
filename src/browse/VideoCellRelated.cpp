#include "browse/VideoCellRelated.h"

#include "browse/PlayVideoManager.h"
#include "catalogue/store/Video.h"
#include "util/SoundManager.h"

namespace vitrina {

void VideoCellRelated::_ONCLICK() {
  if (video() == nullptr) return;
  if (SoundManager* sounds = SoundManager::instance()) sounds->PlaySound(0);
  // The video is held here: the list rebuilt below may recycle this very cell.
  const std::shared_ptr<const Video> chosen = video();
  if (PlayVideoManager* player = PlayVideoManager::Instance()) player->SetVideo(*chosen);
}

}  // namespace vitrina
