/*
 * Follows a flag on the page's state machine by polling: each Update compares it with the last
 * value applied and calls Apply only on a change. Start records the area's normal anchors and
 * insets, which Apply puts back later, so it has to run before the first switch.
 */
#include "FullscreenLayout.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ParameterId.h"
#include "platform/engine/Element.h"
#include "platform/ui/Picture.h"
#include "player/VideoPlayerController.h"

namespace vitrina {

namespace {

const anim::ParameterId& FullscreenId() {
  static const anim::ParameterId id{VideoPlayerController::kFullscreenParameter};
  return id;
}

}  // namespace

void FullscreenLayout::Start() {
  Component::Start();
  ShowButton(fullscreen_);
  if (area == nullptr) return;
  anchorMin_ = area->anchorMin();
  anchorMax_ = area->anchorMax();
  insets_ = area->insets();
}

void FullscreenLayout::Update() {
  Component::Update();
  // Without a machine the page counts as out of full screen.
  const bool fullscreen = machine != nullptr && machine->GetBool(FullscreenId());
  if (fullscreen != fullscreen_) Apply(fullscreen);
}

void FullscreenLayout::Apply(bool fullscreen) {
  fullscreen_ = fullscreen;
  if (area != nullptr) {
    if (fullscreen) {
      area->Stretch();
    } else {
      area->SetAnchors(anchorMin_, anchorMax_);
      area->SetInsets(insets_);
    }
  }
  for (engine::Element* e : hidden) {
    // Leaving full screen activates every listed element, even one that was inactive before
    // entering.
    if (e != nullptr) e->SetActive(!fullscreen);
  }
  ShowButton(fullscreen);
}

void FullscreenLayout::ShowButton(bool fullscreen) {
  if (button == nullptr) return;
  const std::shared_ptr<const ui::Texture>& icon = fullscreen ? leaveIcon : enterIcon;
  button->SetTexture(icon);
  button->SetAddress(fullscreen ? "icon:leave-fullscreen" : "icon:enter-fullscreen");
  button->SetPictureShown(icon != nullptr);
}

}  // namespace vitrina
