#pragma once

#include "navigation/Section.h"

namespace vitrina {

namespace engine {
class Element;
}
namespace ui {
class Text;
}

// A page with a title bar: a title label and, optionally, a back button. UI thread only.
class SectionWithTitle : public Section {
 public:
  // Set by the screen construction. The back button (may be null) is shown exactly when
  // enableBackbutton is true; the title label is filled by the page.
  bool enableBackbutton = true;
  ui::Text* title = nullptr;
  engine::Element* backButton = nullptr;

  // Bound to the title bar's back button: Back().
  virtual void _Back();
  // Bound to buttons of the page: asks the parent container to push its section number `i`.
  // The parent must be a SubActivity; otherwise the call is a construction error of the screen,
  // logged and rejected, and nothing is pushed.
  void _PushSection(int i);

 protected:
  // The Section step, then the back button's visibility.
  void Awake() override;
};

}  // namespace vitrina
