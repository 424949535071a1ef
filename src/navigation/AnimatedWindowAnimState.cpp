/*
 * Turns the end of a page's animation states into calls on its IAnimatedWindow. The names cross
 * over: leaving the hide state means the page has appeared, hence Pushed, and leaving another
 * state calls Poped.
 */
#include "navigation/AnimatedWindowAnimState.h"

#include "navigation/IAnimatedWindow.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SectionController.h"
#include "platform/engine/Element.h"

namespace vitrina {

void AnimatedWindowAnimState::OnStateExit(anim::Animator& animator, const anim::StateInfo& state, int layer) {
  StateBehaviour::OnStateExit(animator, state, layer);
  IAnimatedWindow* window = animator.element().GetComponent<IAnimatedWindow>();
  if (window == nullptr) return;
  if (state.IsName(anim::SectionController::kHideState)) {
    window->Pushed();
  } else {
    window->Poped();
  }
}

}  // namespace vitrina
