/*
 * Runs a stack of sections whose back element is the current page. PushSection adds a section and
 * subscribes for the end of its animation, when OnSectionPushCompleted hides the one beneath; the
 * pop methods take sections off before animating them out. Showing an empty container falls back
 * to its default section, which may itself be a container doing the same.
 */
#include "navigation/SubActivity.h"

#include <string>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"

namespace vitrina {

engine::WeakRef<Section> SubActivity::screenShell_;

namespace {

// sectionList[i], or null (logged) when `i` is outside it.
Section* Listed(const SubActivity& container, int i) {
  // A null entry inside the list is returned without a log line; both callers test for it.
  if (i >= 0 && static_cast<std::size_t>(i) < container.sectionList.size()) return container.sectionList[static_cast<std::size_t>(i)];
  engine::Log::Error("SubActivity \"" + container.element().name() + "\": no section " + std::to_string(i) + " in its list of " +
                     std::to_string(container.sectionList.size()) + ".");
  return nullptr;
}

}  // namespace

void SubActivity::RegisterScreenShell(Section* shell) { screenShell_ = shell; }

Section* SubActivity::ScreenShell() { return screenShell_.Get(); }

Section* SubActivity::CurrentSection() { return sectionStack.empty() ? nullptr : sectionStack.back(); }

void SubActivity::InstantShow(bool b) {
  Section::InstantShow(b);
  if (b) {
    ShowTopOrDefault();
    return;
  }
  if (sectionStack.empty()) return;
  sectionStack.back()->InstantShow(false);
  if (resetOnDisable) Reset();
}

void SubActivity::Pop() {
  OnPopCompleted.Subscribe([this](Section* s) { OnSectionPopCompleted(s); }, this);
  Section::Pop();
}

void SubActivity::Push() {
  Section::Push();
  ShowTopOrDefault();
}

void SubActivity::Back() {
  if (sectionStack.size() > 1) {
    PopTopSection();
    return;
  }
  if (parentSection != nullptr) {
    parentSection->Back();
    return;
  }
  // The test against this keeps a registered shell that runs this method from calling itself
  // without end.
  if (Section* shell = ScreenShell(); shell != nullptr && shell != this) shell->Back();
}

void SubActivity::OnSectionPushCompleted(Section* pushedSection) {
  pushedSection->OnPushCompleted.Unsubscribe(static_cast<const void*>(this));
  if (pushedSection->IsTransparent()) return;
  // The section may have been popped or covered by another push while its animation ran; the one
  // beneath is then left as it is.
  if (sectionStack.empty() || sectionStack.back() != pushedSection) return;
  if (sectionStack.size() < 2) return;
  const auto beneath = sectionStack.end() - 2;
  Section* covered = *beneath;
  covered->InstantShow(false);
  // With the stack A, B, C and B marked popWhenHidden, the end of C's push leaves A, C, so going
  // back from C shows A.
  if (covered->popWhenHidden) sectionStack.erase(beneath);
}

void SubActivity::ShowDefaultSection() {
  Section* section = Listed(*this, defaultSectionIndex);
  if (section == nullptr) return;
  section->element().SetAsLastSibling();
  sectionStack.push_back(section);
  section->InstantShow(true);
}

void SubActivity::PushSection(Section* a) {
  a->OnPushCompleted.Subscribe([this](Section* s) { OnSectionPushCompleted(s); }, this);
  sectionStack.push_back(a);
  a->element().SetAsLastSibling();
  a->Push();
}

void SubActivity::PopTopSection() {
  if (sectionStack.size() <= 1) return;
  Section* top = sectionStack.back();
  // Since it leaves the stack here, a popped container is no longer current when
  // OnSectionPopCompleted runs, and so clears its own pages.
  sectionStack.pop_back();
  top->Pop();
  sectionStack.back()->InstantShow(true);
}

void SubActivity::Reset() {
  while (!sectionStack.empty()) {
    Section* top = sectionStack.back();
    sectionStack.pop_back();
    top->InstantShow(false);
  }
}

void SubActivity::PopAllSubSections() {
  if (sectionStack.empty()) return;
  // A stack A, B, C animates out C, then B, and keeps A.
  while (sectionStack.size() > 1) {
    Section* top = sectionStack.back();
    sectionStack.pop_back();
    top->Pop();
  }
  sectionStack.back()->InstantShow(true);
}

void SubActivity::PushSection(int i) {
  if (Section* section = Listed(*this, i)) PushSection(section);
}

void SubActivity::ShowTopOrDefault() {
  if (!sectionStack.empty()) {
    sectionStack.back()->InstantShow(true);
    return;
  }
  ShowDefaultSection();
}

void SubActivity::OnSectionPopCompleted(Section*) {
  OnPopCompleted.Unsubscribe(static_cast<const void*>(this));
  // A container pushed again while its hide animation ran is current once more and keeps its
  // pages.
  if (parentSection == nullptr || parentSection->CurrentSection() != this) Reset();
}

}  // namespace vitrina
