#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace vitrina {

namespace anim {
class Animator;
}
namespace ui {
class Picture;
class Texture;
}  // namespace ui

class NavigationActivity;

// The action bar's drawer button: it opens and closes the drawer while the navigation activity
// shows only its bottom area, and acts as the back key otherwise. UI thread only.
class NavigationDrawerActionBarButton : public engine::Component {
 public:
  // Set by the creation step: the nearest NavigationActivity on the element or its ancestors, and
  // the button's own state machine.
  NavigationActivity* navigationActivity = nullptr;
  // Set by the screen construction: index 0 the menu icon, 1 the back icon; the picture showing it.
  std::vector<std::shared_ptr<const ui::Texture>> sprites;
  ui::Picture* image = nullptr;

  anim::Animator* Anim() const { return anim_; }

  // Bound to the button: sound 0, then the drawer toggled (fewer than two areas stacked) or a
  // back request through the screen shell.
  virtual void _OnButtonPressed();

 protected:
  void Awake() override;

 private:
  anim::Animator* anim_ = nullptr;
};

}  // namespace vitrina
