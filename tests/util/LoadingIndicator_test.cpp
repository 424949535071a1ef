/*
 * Runs the loading indicator inside a screen and checks showing, hiding and its shared instance.
 * AddIndicator wires an indicator to an inactive canvas and an animator, and the tests read both
 * back after Show and Hide. The second test asks for the instance while the screen is still being
 * built, then reloads the screen and destroys the survivor.
 */
#include "util/LoadingIndicator.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/ControllerBuilder.h"
#include "platform/engine/Element.h"
#include "platform/engine/Runtime.h"

namespace vitrina {
namespace {

class LoadingIndicatorTest : public ::testing::Test {
 protected:
  // A root "loading" with the indicator and its hidden spinner canvas, whose machine idles in
  // "Idle" until "LoadingSpinner" is played.
  LoadingIndicator& AddIndicator(engine::Screen& s) {
    engine::Element& root = s.CreateRoot("loading");
    LoadingIndicator& indicator = root.AddComponent<LoadingIndicator>();
    engine::Element& canvas = root.CreateChild("spinner");
    canvas.SetActive(false);
    anim::ControllerBuilder b;
    b.AddState("Idle");
    b.AddState(LoadingIndicator::kSpinnerState).Loop();
    indicator.canvas = &canvas;
    indicator.animator = &canvas.AddComponent<anim::Animator>(b.Build());
    return indicator;
  }

  engine::Runtime runtime;
};

TEST_F(LoadingIndicatorTest, ShowActivatesTheSpinnerAndHideDeactivatesIt) {
  LoadingIndicator* indicator = nullptr;
  runtime.screen().Load([&](engine::Screen& s) { indicator = &AddIndicator(s); });
  EXPECT_FALSE(indicator->Visible());

  indicator->Show();
  EXPECT_TRUE(indicator->Visible());
  EXPECT_TRUE(indicator->canvas->activeSelf());
  EXPECT_EQ(indicator->animator->CurrentStateName(), "LoadingSpinner");
  // Frames that pass without a Hide must leave the spinner showing.
  runtime.StepFrames(3);
  EXPECT_TRUE(indicator->Visible());

  indicator->Hide();
  EXPECT_FALSE(indicator->Visible());
  EXPECT_FALSE(indicator->canvas->activeSelf());
}

TEST_F(LoadingIndicatorTest, InstanceBeforeAnyCreationStepFindsTheOneInTheScreenAndKeepsItAcrossReloads) {
  std::vector<LoadingIndicator*> built;
  LoadingIndicator* found = nullptr;
  runtime.screen().Load([&](engine::Screen& s) {
    built.push_back(&AddIndicator(s));
    // Reload runs this callback again; the guard keeps `found` as the answer given during the
    // first build, before the indicator was awoken.
    if (built.size() == 1) {
      EXPECT_FALSE(built[0]->awoken());
      found = LoadingIndicator::Instance();
    }
  });
  ASSERT_EQ(found, built[0]);
  EXPECT_TRUE(runtime.screen().SurvivesReload(found->element()));
  found->Show();

  runtime.screen().Reload();
  // The second build did create another indicator, yet only the first is left. built[1] is
  // therefore not dereferenced; only the count is used.
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(runtime.screen().FindObjectsOfType<LoadingIndicator>(), std::vector<LoadingIndicator*>{found});
  EXPECT_EQ(LoadingIndicator::Instance(), found);
  EXPECT_TRUE(LoadingIndicator::Instance()->Visible());  // as the last Show left it

  runtime.screen().Destroy(found->element());
  // Gives the requested destruction a frame to finish before the instance is expected to be null.
  runtime.Step();
  EXPECT_EQ(LoadingIndicator::Instance(), nullptr);
}

}  // namespace
}  // namespace vitrina
