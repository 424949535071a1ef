#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SingleInstance.h"

namespace vitrina {

namespace anim {
class Animator;
}
namespace engine {
class Element;
}

// The full-screen loading spinner. While it is visible the back key does nothing.
//
// The first LoadingIndicator to be created, or the one Instance() finds, is registered and keeps
// its element across screen reloads; a later one destroys its own element during its creation
// step. The registration ends when the registered component is destroyed. Hidden at start; it
// stays as the last Show or Hide left it. UI thread only.
class LoadingIndicator : public engine::Component {
 public:
  static constexpr const char* kSpinnerState = "LoadingSpinner";

  // Set by the screen construction: the spinner's full-screen element and its state machine,
  // which has the state "LoadingSpinner".
  engine::Element* canvas = nullptr;
  anim::Animator* animator = nullptr;

  // The registered indicator, or else the first one found in the live runtime's screen, which is
  // then registered and kept across reloads. Null when there is none.
  static LoadingIndicator* Instance();

  // Activates canvas, plays "LoadingSpinner" and reads as visible from then on.
  void Show();
  // Deactivates canvas and reads as hidden from then on.
  void Hide();
  bool Visible() const { return _visible; }

 protected:
  void Awake() override;

 private:
  static engine::SingleInstance<LoadingIndicator> registered_;

  bool _visible = false;
};

}  // namespace vitrina
