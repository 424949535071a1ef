#include "account/FeedbackManager.h"

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Text.h"

namespace vitrina {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kShownY = -40;
constexpr float kHiddenY = 200;

// The two banners as the app builds them: "Feedback" carries the machine, its children "Good" and
// "Bad" are the banners and each holds its text label.
class FeedbackManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.screen().Load([this](engine::Screen& s) {
      engine::Element& root = s.CreateRoot("Feedback");
      manager = &root.AddComponent<FeedbackManager>();
      good = &root.CreateChild("Good");
      bad = &root.CreateChild("Bad");
      manager->goodLabel = &good->CreateChild("FeedbackGood").AddComponent<ui::Text>();
      manager->badLabel = &bad->CreateChild("FeedbackBad").AddComponent<ui::Text>();
      manager->myAnim = &root.AddComponent<anim::Animator>(
          FeedbackManager::BannerController("Good", "Bad", kShownY, kHiddenY));
    });
    runtime.Step(kFrame);
  }
  void Seconds(float s) { runtime.StepFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }

  engine::Runtime runtime;
  FeedbackManager* manager = nullptr;
  engine::Element* good = nullptr;
  engine::Element* bad = nullptr;
};

TEST_F(FeedbackManagerTest, ABannerRestsHiddenThenSlidesInStaysAndSlidesOutAgain) {
  EXPECT_FALSE(good->activeSelf());
  EXPECT_FALSE(bad->activeSelf());
  EXPECT_EQ(FeedbackManager::instance(), manager);

  manager->FeedBack("Bienvenido", true);
  runtime.Step(kFrame);
  EXPECT_TRUE(good->activeSelf());
  EXPECT_GT(good->offset().y, kShownY);  // still sliding in
  Seconds(FeedbackManager::kSlideSeconds + 0.1f);
  EXPECT_FLOAT_EQ(good->offset().y, kShownY);
  Seconds(FeedbackManager::kShownSeconds - 0.3f);
  EXPECT_TRUE(good->activeSelf());
  EXPECT_FLOAT_EQ(good->offset().y, kShownY);
  Seconds(FeedbackManager::kSlideSeconds + 0.3f);
  EXPECT_FALSE(good->activeSelf());
  EXPECT_FALSE(bad->activeSelf());
}

TEST_F(FeedbackManagerTest, EachKindWritesOnlyItsOwnLabelAndBothBannersCanShowTogether) {
  manager->badLabel->SetText("antes");
  manager->FeedBack("Bienvenido", true);
  EXPECT_EQ(manager->goodLabel->text(), "Bienvenido");
  EXPECT_EQ(manager->badLabel->text(), "antes");

  Seconds(1);
  manager->FeedBack("Credenciales incorrectas", false);
  EXPECT_EQ(manager->goodLabel->text(), "Bienvenido");
  EXPECT_EQ(manager->badLabel->text(), "Credenciales incorrectas");
  runtime.Step(kFrame);
  EXPECT_TRUE(good->activeSelf());
  EXPECT_TRUE(bad->activeSelf());
}

// A second message of the same kind replaces the text; the banner keeps its time and leaves when
// the first one would have.
TEST_F(FeedbackManagerTest, ASecondMessageWhileShowingOnlyReplacesTheText) {
  manager->FeedBack("No tienes conexión", false);
  Seconds(2);
  const float time = manager->myAnim->CurrentNormalizedTime(1);
  manager->FeedBack("Credenciales incorrectas", false);
  EXPECT_EQ(manager->badLabel->text(), "Credenciales incorrectas");
  EXPECT_FLOAT_EQ(manager->myAnim->CurrentNormalizedTime(1), time);
  Seconds(1.3f);
  EXPECT_FALSE(bad->activeSelf());

  // Once it has left, the next message brings it in again from the start.
  manager->FeedBack("No tienes conexión", false);
  runtime.Step(kFrame);
  EXPECT_TRUE(bad->activeSelf());
  EXPECT_LT(manager->myAnim->CurrentNormalizedTime(1), 0.1f);
}

}  // namespace
}  // namespace vitrina
