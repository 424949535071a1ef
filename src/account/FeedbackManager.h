#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SingleInstance.h"

namespace vitrina {

namespace anim {
class Animator;
class Controller;
}  // namespace anim
namespace ui {
class Text;
}

// The feedback banners at the top of the screen: a good one for success and a bad one for
// problems, each with its text label. Showing a message plays the banner's state on `myAnim`,
// which brings the banner in, keeps it for kShownSeconds and takes it out again; a second message
// of the same kind while it shows only replaces the text. Nothing hides a banner early.
// UI thread only.
class FeedbackManager : public engine::Component {
 public:
  static constexpr const char* kGoodState = "LoginFeedbackWelcome";
  static constexpr const char* kBadState = "LoginFeedback";
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kShownSeconds = 2.5f;

  // Set by the screen construction.
  anim::Animator* myAnim = nullptr;
  ui::Text* goodLabel = nullptr;
  ui::Text* badLabel = nullptr;

  // The banners' machine: layer 0 moves the element at `goodPath`, layer 1 the one at `badPath`
  // (paths below the animated element). At rest a banner is inactive at `hiddenY`; its state
  // slides it to `shownY`, holds it, slides it back and returns to rest.
  static std::shared_ptr<const anim::Controller> BannerController(const std::string& goodPath,
                                                                  const std::string& badPath, float shownY,
                                                                  float hiddenY);

  // The registered banners, or else the first among the live components, then kept. Null when
  // there is none.
  static FeedbackManager* instance();

  // Shows `mensaje` in the good banner (`good`) or the bad one; the other banner is untouched.
  void FeedBack(const std::string& mensaje, bool good);

 private:
  static engine::SingleInstance<FeedbackManager> found_;
};

}  // namespace vitrina
