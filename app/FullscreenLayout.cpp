#include "FullscreenLayout.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ParameterId.h"
#include "platform/engine/Element.h"

namespace vitrina {

namespace {

const anim::ParameterId& FullscreenId() {
  static const anim::ParameterId id{"fullscreen"};
  return id;
}

}  // namespace

void FullscreenLayout::Start() {
  Component::Start();
  if (area == nullptr) return;
  anchorMin_ = area->anchorMin();
  anchorMax_ = area->anchorMax();
  insets_ = area->insets();
}

void FullscreenLayout::Update() {
  Component::Update();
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
    if (e != nullptr) e->SetActive(!fullscreen);
  }
}

}  // namespace vitrina
