#pragma once

#include <vector>

#include "navigation/Section.h"

namespace vitrina {

// A section that shows other sections as a stack: pushing animates a section in over the current
// one, popping animates the top out and shows the one beneath at once, and Back pops.
//
// Invariant: once shown, the stack holds at least one section (the default one the first time).
// Only the top section, and the sections beneath transparent ones, are visible; the section
// beneath a push stays visible until the push completes. Completion callbacks come from the
// animation phase of the frame; the container subscribes for exactly one completion at a time
// and unsubscribes inside the callback. UI thread only.
class SubActivity : public Section {
 public:
  // The sections shown, the top (back) last pushed. Empty after construction.
  std::vector<Section*> sectionStack;
  // Set by the screen construction: the sections this container can show, by index, and the
  // index of the one shown when the stack is empty. With resetOnDisable, hiding the container at
  // once also empties its stack.
  int defaultSectionIndex = 0;
  std::vector<Section*> sectionList;
  bool resetOnDisable = false;

  // The top of the stack, or null when it is empty.
  Section* CurrentSection() override;
  // Shows or hides this container at once, then shows its top (or default) section, or hides its
  // top and, with resetOnDisable, empties the stack.
  void InstantShow(bool b) override;
  // Starts this container's hide animation; when it ends, a container that is no longer its
  // parent's current section forgets its pages.
  void Pop() override;
  // Starts this container's show animation with its top (or default) section shown at once.
  void Push() override;
  // Pops the top section when there are several; otherwise passes the request to the parent
  // section, or, for the outermost container, to the registered screen shell.
  void Back() override;

  // Called back when `pushedSection`, pushed by this container, has finished appearing: hides the
  // section beneath it at once, unless it is transparent or no longer the top, and drops that
  // section from the stack when it is popWhenHidden.
  virtual void OnSectionPushCompleted(Section* pushedSection);
  // Puts sectionList[defaultSectionIndex] on the stack, drawn above its siblings, shown at once.
  virtual void ShowDefaultSection();
  // Animates `a` in over the current section; the section beneath stays visible until the push
  // completes.
  virtual void PushSection(Section* a);
  // Animates the top section out and shows the one beneath at once. Nothing with one section or none.
  virtual void PopTopSection();
  // Hides every stacked section at once and empties the stack.
  virtual void Reset();
  // Animates out every section above the bottom one, all in the same frame, top first, and shows
  // the bottom one at once. Nothing with an empty stack.
  virtual void PopAllSubSections();
  // PushSection(sectionList[i]). An index outside sectionList is logged and ignored.
  virtual void PushSection(int i);
  // Shows the top section at once, or the default section when the stack is empty.
  virtual void ShowTopOrDefault();

  // Called back when this container's own hide animation has finished.
  void OnSectionPopCompleted(Section* s);

  // The outermost container of the screen (the shell), which takes the back requests that no
  // section above can; held until it is destroyed or another is registered. Null: none.
  static void RegisterScreenShell(Section* shell);
  static Section* ScreenShell();

 private:
  static engine::WeakRef<Section> screenShell_;
};

}  // namespace vitrina
