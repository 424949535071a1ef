/*
 * Turns the full-screen spinner on and off and keeps one registered instance, which Awake claims.
 */
#include "util/LoadingIndicator.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/engine/SingleInstance.h"

namespace vitrina {

engine::SingleInstance<LoadingIndicator> LoadingIndicator::registered_;

LoadingIndicator* LoadingIndicator::Instance() { return registered_.GetOrFind(true); }

void LoadingIndicator::Awake() {
  Component::Awake();
  registered_.Claim(*this);
}

void LoadingIndicator::Show() {
  if (canvas != nullptr) canvas->SetActive(true);
  if (animator != nullptr) animator->Play(kSpinnerState);
  // Set even when canvas is null, so Visible() reports the last call rather than what is drawn.
  _visible = true;
}

void LoadingIndicator::Hide() {
  if (canvas != nullptr) canvas->SetActive(false);
  _visible = false;
}

}  // namespace vitrina
