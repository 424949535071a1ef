#include "util/LoadingIndicator.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"

namespace vitrina {

engine::WeakRef<LoadingIndicator> LoadingIndicator::registered_;

namespace {

LoadingIndicator* Alive(const engine::WeakRef<LoadingIndicator>& ref) {
  LoadingIndicator* indicator = ref.Get();
  return indicator != nullptr && !indicator->IsDestroyed() ? indicator : nullptr;
}

}  // namespace

LoadingIndicator* LoadingIndicator::Instance() {
  if (LoadingIndicator* registered = Alive(registered_)) return registered;
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr) return nullptr;
  LoadingIndicator* found = runtime->screen().FindObjectOfType<LoadingIndicator>();
  if (found == nullptr) return nullptr;
  registered_ = found;
  runtime->screen().DontDestroyOnLoad(found->element());
  return found;
}

void LoadingIndicator::Awake() {
  Component::Awake();
  LoadingIndicator* registered = Alive(registered_);
  if (registered != nullptr && registered != this) {
    screen().Destroy(element());
    return;
  }
  registered_ = this;
  screen().DontDestroyOnLoad(element());
}

void LoadingIndicator::Show() {
  if (canvas != nullptr) canvas->SetActive(true);
  if (animator != nullptr) animator->Play(kSpinnerState);
  _visible = true;
}

void LoadingIndicator::Hide() {
  if (canvas != nullptr) canvas->SetActive(false);
  _visible = false;
}

}  // namespace vitrina
