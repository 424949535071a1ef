/*
 * Hands a chosen video to the player screen: the controller takes its address, and the labels and
 * the related list follow from the same record. Stopping playback sits in Pop, while Back may end
 * at leaving full screen.
 */
#include "browse/PlayVideoManager.h"

#include "browse/RelatedESDelegate.h"
#include "catalogue/store/Video.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Text.h"
#include "player/VideoPlayerController.h"

namespace vitrina {

engine::SingleInstance<PlayVideoManager> PlayVideoManager::cached_;

PlayVideoManager* PlayVideoManager::Instance() { return cached_.GetOrFindAny(); }

void PlayVideoManager::SetVideo(const Video& v) {
  if (vController != nullptr) {
    vController->SetVideo(v.VideoUrl, v.Id);
  } else {
    // A missing controller is logged without returning, so the title, badge and related list still
    // change to v.
    engine::Log::Error("PlayVideoManager: no player controller to play " + v.Title);
  }
  if (title != nullptr) title->SetText(v.Title);
  if (liveBadge != nullptr) liveBadge->SetActive(v.Id < 0);
  if (resDelegate != nullptr) resDelegate->GetRelatedVideos(v);
}

void PlayVideoManager::Pop() {
  if (vController != nullptr) {
    vController->Pause();
    if (media::VideoPlayer* videoPlayer = vController->videoPlayer()) videoPlayer->Stop();
  }
  // Runs last, so the player is already halted when the page goes.
  SubActivity::Pop();
}

void PlayVideoManager::Back() {
  if (vController != nullptr && vController->FullScreen()) {
    vController->SetFullScreen(false);
    return;
  }
  SubActivity::Back();
}

}  // namespace vitrina
