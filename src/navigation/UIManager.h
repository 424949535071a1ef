#pragma once

#include "navigation/Activity.h"
#include "platform/engine/SingleInstance.h"

namespace vitrina {

namespace engine {
class Element;
}

// The screen shell: the outermost activity, whose default section is the navigation activity.
// It shows the screen tree in its start step, polls the back key every frame and turns it into a
// Back() of the innermost visible page, and, when nothing is left to go back to, sends the app
// to the background instead of closing it. One per screen. UI thread only.
class UIManager : public Activity {
 public:
  // Set by the screen construction: a full-screen black cover, hidden at creation.
  engine::Element* blackScreen = nullptr;

  // The shell registered by its creation step (no lookup); null before, and once it is destroyed.
  static UIManager* Instance();

  // Delivers a back request to the innermost visible page: from the current section down through
  // the containers' current sections. Nothing when the shell's tree is empty.
  void BackPressed();
  // The end of the back chain: ignored while the loading indicator is visible; pops the top
  // section when the shell holds several; otherwise sends the app to the background.
  void Back() override;

 protected:
  // The Activity step, then the registration (as Instance and as the screen shell), then the
  // black cover hidden.
  void Awake() override;
  // Shows the navigation activity, its default area and that area's default page at once.
  void Start() override;
  // The back-key poll: a back key released in this frame is ignored while the loading indicator
  // or the login overlay's splash is shown, goes to the login overlay while its content is shown,
  // and otherwise becomes BackPressed().
  void Update() override;

 private:
  static engine::SingleInstance<UIManager> instance_;
};

}  // namespace vitrina
