/*
 * Turns a rubric button's toggle change into a change of the main menu's video list. Awake
 * subscribes to the toggle, SetData stores the rubric and the kind of button, and _OnPressed
 * passes both to ScrollerController.
 */
#include "browse/RubricButton.h"

#include "browse/MainMenuManager.h"
#include "browse/RubricSelector.h"
#include "browse/ScrollerController.h"
#include "catalogue/store/Rubric.h"
#include "navigation/NavigationActivity.h"
#include "platform/engine/Element.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "util/SoundManager.h"

namespace vitrina {

void RubricButton::Awake() {
  Component::Awake();
  toggle = element().GetComponent<ui::Toggle>();
  if (toggle != nullptr) toggle->onValueChanged.Subscribe([this](bool b) { _OnPressed(b); }, this);
}

void RubricButton::SetData(const Rubric& r, bool draw) {
  if (text != nullptr) text->SetText(r.Label);
  rubricId = r.Id;
  soyDrawer = draw;
}

void RubricButton::_OnPressed(bool b) {
  // Choosing in the drawer makes ChangeRubrik set the bar's toggles, which would come back here as
  // presses without the refreshing test. Changes to off are dropped too.
  if (!b || RubricSelector::refreshing || toggle == nullptr || !toggle->isOn()) return;
  MainMenuManager* menu = MainMenuManager::Instance();
  if (menu == nullptr) return;
  if (auto* scroller = menu->element().GetComponent<ScrollerController>(); scroller != nullptr && rubricId != scroller->idActual) {
    scroller->ChangeRubrik(rubricId, soyDrawer);
    // A button chosen in the bar may be partly scrolled out of it: bring it wholly in (a drawer
    // choice has RefreshToggles do so).
    if (!soyDrawer && scroller->rubricsS != nullptr) scroller->rubricsS->ShowButton(rubricId);
  }
  // Outside the rubric test above, so choosing the current rubric in the drawer still closes it.
  if (soyDrawer && menu->nav != nullptr) menu->nav->Back();
  if (SoundManager* sounds = SoundManager::instance()) sounds->PlaySound(0);
}

}  // namespace vitrina
