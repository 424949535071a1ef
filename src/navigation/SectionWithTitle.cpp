/*
 * Wires a page's title bar: the back button's visibility at creation, and handlers that pass
 * presses on to Back or to the parent container.
 */
#include "navigation/SectionWithTitle.h"

#include <string>

#include "navigation/SubActivity.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"

namespace vitrina {

void SectionWithTitle::Awake() {
  Section::Awake();
  if (backButton != nullptr) backButton->SetActive(enableBackbutton);
}

void SectionWithTitle::_Back() { Back(); }

void SectionWithTitle::_PushSection(int i) {
  // The cast also gives null when there is no parent section, so such a page is logged and
  // rejected the same way.
  auto* container = dynamic_cast<SubActivity*>(parentSection);
  if (container == nullptr) {
    engine::Log::Error("SectionWithTitle \"" + element().name() + "\": cannot push section " + std::to_string(i) +
                       ", its parent is not a sub-activity.");
    return;
  }
  container->PushSection(i);
}

}  // namespace vitrina
