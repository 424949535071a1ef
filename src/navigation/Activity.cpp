/*
 * Manages a stack of areas, each of which has its own stack of pages. Both push methods require a
 * non-empty sectionStack and compare the requested area with its top, so an area already showing
 * is rewound or switched in place, while another one goes through SubActivity::PushSection.
 */
#include "navigation/Activity.h"

#include <string>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"

namespace vitrina {

namespace {

// list[i], or null when `i` is outside it.
Section* At(const std::vector<Section*>& list, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

void Activity::Awake() {
  SubActivity::Awake();
  mainView = element().childCount() > 0 ? &element().child(0) : nullptr;
}

void Activity::InstantShow(bool b) {
  if (mainView != nullptr) mainView->SetActive(b);
  SubActivity::InstantShow(b);
}

void Activity::PushSection(Section* a) {
  if (sectionStack.empty()) return;
  if (sectionStack.back() == a) {
    auto* area = dynamic_cast<SubActivity*>(a);
    if (area == nullptr) {
      engine::Log::Error("Activity \"" + element().name() + "\": the section \"" + a->element().name() +
                         "\" on top is not a sub-activity; it is not pushed again.");
      return;
    }
    area->PopAllSubSections();
    return;
  }
  SubActivity::PushSection(a);
}

void Activity::PushSubActivityWithSection(int subactivity, int section) {
  if (sectionStack.empty()) return;
  auto* item = dynamic_cast<SubActivity*>(At(sectionList, subactivity));
  // A bad index or an entry that is not a sub-activity ends as a null target, so the one check
  // below covers them all.
  Section* target = item != nullptr ? At(item->sectionList, section) : nullptr;
  if (target == nullptr) {
    engine::Log::Error("Activity \"" + element().name() + "\": no sub-activity " + std::to_string(subactivity) +
                       " with a section " + std::to_string(section) + ".");
    return;
  }
  if (sectionStack.back() == item) {
    if (item->CurrentSection() == target) return;
    item->Reset();
    item->sectionStack.push_back(target);
    item->Push();
    return;
  }
  item->Reset();
  item->sectionStack.push_back(target);
  // The page is already on the area's own stack when the area is pushed. The qualified call skips
  // overrides of PushSection.
  SubActivity::PushSection(item);
}

}  // namespace vitrina
