/*
 * Drives one page's show and hide through its state machine, either animated by Push and Pop or at
 * once by InstantShow. The end of an animation comes back through Pushed or Poped, which raise the
 * events that containers subscribe to. Back requests climb the parent chain found in Awake.
 */
#include "navigation/Section.h"

#include "navigation/HeaderScrollHandler.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SectionController.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/ui/ScrollView.h"

namespace vitrina {

namespace {
const anim::ParameterId kShow{anim::SectionController::kShowParameter};
}  // namespace

Section::Section()
    : OnPushCompleted(engine::Event<Section*>::WithNoOpSubscriber()),
      OnPopCompleted(engine::Event<Section*>::WithNoOpSubscriber()) {}

void Section::Pushed() { OnPushCompleted.Raise(this); }

void Section::Poped() { OnPopCompleted.Raise(this); }

bool Section::IsTransparent() const { return transparent; }

// Returning itself marks a page as the end of the walk in UIManager::BackPressed.
Section* Section::CurrentSection() { return this; }

void Section::Awake() {
  Component::Awake();
  anim = element().GetComponent<anim::Animator>();
  if (anim == nullptr) engine::Log::Error("Section \"" + element().name() + "\": the element has no state machine.");
  engine::Element* parent = element().parent();
  // The search starts at the parent element, since one from this element would find this section
  // itself.
  parentSection = parent != nullptr ? parent->GetComponentInParent<Section>() : nullptr;
}

void Section::InstantShow(bool b) {
  if (anim == nullptr || !anim->IsInitialized()) return;
  // The bool is set along with the jump so that the transitions it drives do not lead out of the
  // state just played.
  anim->SetBool(kShow, b);
  if (b) {
    anim->Play(anim::SectionController::kShowState, 0, 1);
    ResetPickers();
  } else {
    anim->Play(anim::SectionController::kHideState, 0, 1);
  }
}

void Section::Pop() {
  if (anim != nullptr) anim->SetBool(kShow, false);
}

void Section::Push() {
  if (anim != nullptr) anim->SetBool(kShow, true);
  ResetPickers();
}

void Section::Back() {
  if (parentSection != nullptr) parentSection->Back();
}

void Section::ResetPickers() {
  for (HeaderScrollHandler* header : scrolls) {
    if (header->imageAnim != nullptr) header->imageAnim->Play(HeaderScrollHandler::kSlideState, 0, 0);
    header->Reset();
  }
  for (ui::ScrollView* view : scrolls2) view->SetNormalizedPosition({1, 1});
}

}  // namespace vitrina
