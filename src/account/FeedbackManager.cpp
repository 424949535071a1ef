/*
 * Builds the two-layer animation machine of the banners and shows messages through it. FeedBack
 * writes the text and then plays one state by name; the machine itself brings the banner back to
 * rest, so no timer is kept here.
 */
#include "account/FeedbackManager.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ControllerBuilder.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

namespace vitrina {

engine::SingleInstance<FeedbackManager> FeedbackManager::found_;

namespace {

void AddBanner(anim::ControllerBuilder& b, const char* rest, const char* shown, const std::string& path,
               float shownY, float hiddenY) {
  constexpr float length = 2 * FeedbackManager::kSlideSeconds + FeedbackManager::kShownSeconds;
  // Curve keys are fractions of the clip, which lasts 0.3 + 2.5 + 0.3 = 3.1 s. The slide in
  // therefore ends at 0.3 / 3.1, about 0.097, and the slide out starts at about 0.903.
  constexpr float in = FeedbackManager::kSlideSeconds / length;
  anim::Clip at_rest;
  at_rest.Set(anim::Property::Active, anim::Curve::Constant(0), path);
  at_rest.Set(anim::Property::OffsetY, anim::Curve::Constant(hiddenY), path);
  anim::Clip showing;
  showing.Set(anim::Property::Active, anim::Curve::Constant(1), path);
  showing.Set(anim::Property::OffsetY, anim::Curve{{0, hiddenY}, {in, shownY}, {1 - in, shownY}, {1, hiddenY}},
              path);
  b.AddState(rest).WithClip(at_rest);
  b.AddState(shown).Length(length).WithClip(showing);
  // Leaves at the very end of the clip, when the banner is back at hiddenY, so going inactive does
  // not cut the slide.
  b.AddTransition(shown, rest).ExitTime(1);
}

}  // namespace

std::shared_ptr<const anim::Controller> FeedbackManager::BannerController(const std::string& goodPath,
                                                                          const std::string& badPath,
                                                                          float shownY, float hiddenY) {
  anim::ControllerBuilder b;
  AddBanner(b, "GoodRest", kGoodState, goodPath, shownY, hiddenY);
  b.AddLayer("Bad");
  AddBanner(b, "BadRest", kBadState, badPath, shownY, hiddenY);
  return b.Build();
}

FeedbackManager* FeedbackManager::instance() { return found_.GetOrFind(false); }

void FeedbackManager::FeedBack(const std::string& mensaje, bool good) {
  ui::Text* label = good ? goodLabel : badLabel;
  // Checked before anything changes, so a missing part leaves the other banner and the old text
  // alone.
  if (label == nullptr || myAnim == nullptr) {
    engine::Log::Error("FeedbackManager: the banner is not set up; message not shown");
    return;
  }
  label->SetText(mensaje);
  // From the current time when the state is already playing, so only the text changes.
  myAnim->Play(good ? kGoodState : kBadState);
}

}  // namespace vitrina
