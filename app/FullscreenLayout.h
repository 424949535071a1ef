#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/ui/Texture.h"

namespace vitrina {

namespace anim {
class Animator;
}
namespace ui {
class Picture;
}

// The player page's layout in and out of full screen, read back from the "fullscreen" parameter
// of the page's state machine (which the player's controller sets): in full screen the player
// area fills the page and the `hidden` elements (the title, the related list, the action bar) are
// hidden; out of it the area goes back to its place and they are shown again. The full-screen
// button's picture shows `leaveIcon` in full screen and `enterIcon` out of it, and its address
// names the one shown ("icon:leave-fullscreen", "icon:enter-fullscreen"). UI thread only.
class FullscreenLayout : public engine::Component {
 public:
  // Set by the screen construction.
  anim::Animator* machine = nullptr;
  engine::Element* area = nullptr;
  std::vector<engine::Element*> hidden;
  ui::Picture* button = nullptr;
  std::shared_ptr<const ui::Texture> enterIcon;
  std::shared_ptr<const ui::Texture> leaveIcon;

 protected:
  // Keeps the area's portrait anchors and insets.
  void Start() override;
  void Update() override;

 private:
  void Apply(bool fullscreen);
  void ShowButton(bool fullscreen);

  bool fullscreen_ = false;
  engine::Vec2 anchorMin_;
  engine::Vec2 anchorMax_;
  engine::EdgeInsets insets_;
};

}  // namespace vitrina
