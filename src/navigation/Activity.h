#pragma once

#include "navigation/SubActivity.h"

namespace vitrina {

namespace engine {
class Element;
}

// A sub-activity whose sections are themselves sub-activities (the app's areas). It must have
// shown its default section before anything is pushed on it; it can open a given area at a
// given page. UI thread only.
class Activity : public SubActivity {
 public:
  using SubActivity::PushSection;

  // The first child element of the activity's element, found by the creation step; shown and
  // hidden with the activity by InstantShow.
  engine::Element* mainView = nullptr;

 protected:
  // The Section step, then mainView.
  void Awake() override;

 public:
  // Sets mainView active exactly when `b` is true, then the SubActivity step.
  void InstantShow(bool b) override;
  // Nothing while the stack is empty. Pushing the area already on top brings it back to its
  // first page (PopAllSubSections) and pushes nothing; a plain section on top is a construction
  // error, logged and rejected. Otherwise as SubActivity::PushSection.
  void PushSection(Section* a) override;
  // Shows the area sectionList[subactivity] opened at its section number `section`: nothing when
  // that area already shows that page; swapped without animation when the area is on top; slid
  // in already showing the page otherwise. Nothing while the stack is empty; indices outside the
  // lists, or an entry that is not a sub-activity, are logged and ignored.
  virtual void PushSubActivityWithSection(int subactivity, int section);
};

}  // namespace vitrina
