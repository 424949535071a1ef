/*
 * Refreshes on every update whether the drawer takes pointer hits.
 */
#include "navigation/DrawerInputGate.h"

#include "navigation/NavigationActivity.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/ui/CanvasGroup.h"

namespace vitrina {

void DrawerInputGate::Update() {
  Component::Update();
  auto* group = element().GetComponent<ui::CanvasGroup>();
  if (group == nullptr || navigationActivity == nullptr) return;
  const anim::Animator* panel = navigationActivity->drawerAnim;
  // The panel's flag counts as well as showedNavigation, so a drawer being dragged keeps its hits
  // before it is marked as shown; without a panel it is false.
  const bool swiping = panel != nullptr && panel->GetBool("swiping");
  group->SetBlocksRaycasts(navigationActivity->showedNavigation || swiping);
}

}  // namespace vitrina
