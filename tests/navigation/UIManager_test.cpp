/*
 * Sends back requests into a complete navigation tree and checks which part takes each one. The
 * stacks are nested: the shell holds the navigation container, which holds areas, which hold
 * pages. A request goes to the innermost stack that can still pop, and once none can, the app is
 * sent to the background. A shown loading indicator, the login overlay and an open drawer each
 * take the request before those stacks do. The fixture replaces the background backend with a
 * counter, so the tests can see when a request fell through.
 */
#include "navigation/UIManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "navigation/LoginOverlay.h"
#include "navigation/ShellFixture.h"
#include "platform/engine/Log.h"
#include "platform/os/AppTask.h"
#include "util/LoadingIndicator.h"

namespace vitrina {
namespace {

using testing::kTransitionFrames;
using Stack = std::vector<Section*>;

// A login overlay with its two elements, counting its own back presses.
class FakeLoginOverlay : public engine::Component, public LoginOverlay {
 public:
  engine::Element* splash = nullptr;
  engine::Element* content = nullptr;
  int backPresses = 0;

  engine::Element* SplashScreen() const override { return splash; }
  engine::Element* Content() const override { return content; }
  void _BACKPRESSED() override { ++backPresses; }
  // Only the content element is switched, so it must be assigned before the first call. In the
  // test below the splash is its child and disappears along with it.
  void Show(bool b) override { content->SetActive(b); }
};

class UIManagerTest : public testing::ShellFixture {
 protected:
  UIManagerTest() {
    // SetBackend returns the backend it replaces, and the destructor puts that one back. The
    // lambda captures this fixture, so leaving it installed would let a later call write to a
    // destroyed object.
    previous = os::AppTask::SetBackend([this] { ++backgrounded; });
  }
  ~UIManagerTest() override { os::AppTask::SetBackend(previous); }

  int backgrounded = 0;
  os::AppTask::Backend previous;
};

TEST_F(UIManagerTest, TheShellRegistersHidesItsCoverAndShowsTheTreeAtStart) {
  Build();
  EXPECT_EQ(UIManager::Instance(), shell);
  EXPECT_EQ(SubActivity::ScreenShell(), shell);
  EXPECT_FALSE(shell->blackScreen->activeSelf());
  // Nothing was pushed by the test: starting the shell fills all three levels, each with its first
  // entry.
  EXPECT_EQ(shell->sectionStack, Stack{nav});
  EXPECT_EQ(nav->sectionStack, Stack{AreaAt(0)});
  EXPECT_EQ(AreaAt(0)->sectionStack, Stack{PageOf(0, 0)});
  EXPECT_EQ(Opacity(PageOf(0, 0)), 1);
}

TEST_F(UIManagerTest, BackWalksThePlayerPagesThenTheAreaThenSendsTheAppToTheBackground) {
  Build();
  // After both pushes the navigation stack is [area 0, area 1] and area 1 holds [page 0, page 1].
  // The three back keys below undo this from the inside out: page 1, then area 1, then the app
  // itself.
  nav->PushSubActivityWithSection(1, 0);
  Step(kTransitionFrames);
  AreaAt(1)->PushSection(1);
  Step(kTransitionFrames);

  BackKey();
  Step(kTransitionFrames);
  EXPECT_EQ(AreaAt(1)->sectionStack, Stack{PageOf(1, 0)});
  EXPECT_EQ(nav->sectionStack, (Stack{AreaAt(0), AreaAt(1)}));
  BackKey();
  EXPECT_TRUE(Animating(AreaAt(1)));  // the area's hide animation runs
  Step(kTransitionFrames);
  EXPECT_EQ(nav->sectionStack, Stack{AreaAt(0)});
  EXPECT_EQ(Opacity(AreaAt(1)), 0);
  EXPECT_EQ(button->image->texture(), menuIcon);
  EXPECT_EQ(backgrounded, 0);

  BackKey();
  EXPECT_EQ(backgrounded, 1);
  // The app keeps its state and goes on running.
  EXPECT_EQ(nav->sectionStack, Stack{AreaAt(0)});
  // Going to the background pops nothing, so the same key has the same effect again.
  BackKey();
  EXPECT_EQ(backgrounded, 2);
}

TEST_F(UIManagerTest, BackWithTheDrawerOpenOnlyClosesIt) {
  Build();
  // Both rounds use one tree. The second adds the player area, where a request that got past the
  // drawer would visibly pop the stack instead of reaching the background counter.
  for (bool overPlayer : {false, true}) {
    SCOPED_TRACE(overPlayer ? "over the player area" : "over the main menu");
    if (overPlayer) {
      nav->PushSubActivityWithSection(1, 0);
      Step(kTransitionFrames);
    }
    const Stack before = nav->sectionStack;
    drawer->ShowOrHide();
    BackKey();
    EXPECT_FALSE(DrawerOpen());
    EXPECT_EQ(nav->sectionStack, before);
    EXPECT_EQ(backgrounded, 0);
  }
}

TEST_F(UIManagerTest, TheBackKeyIsIgnoredWhileTheLoadingIndicatorIsShown) {
  LoadingIndicator* indicator = nullptr;
  Build([&](engine::Screen& s) {
    engine::Element& root = s.CreateRoot("Loading");
    indicator = &root.AddComponent<LoadingIndicator>();
    indicator->canvas = &root.CreateChild("spinner");
  });
  nav->PushSubActivityWithSection(1, 0);
  Step(kTransitionFrames);
  indicator->Show();
  BackKey();
  // A back request that reaches the shell directly is ignored too.
  shell->Back();
  // A whole transition is stepped so that a pop started by either request would have run its
  // course before the stack is read.
  Step(kTransitionFrames);
  EXPECT_EQ(nav->sectionStack, (Stack{AreaAt(0), AreaAt(1)}));
  EXPECT_EQ(backgrounded, 0);
  indicator->Hide();
  BackKey();
  Step(kTransitionFrames);
  EXPECT_EQ(nav->sectionStack, Stack{AreaAt(0)});
}

TEST_F(UIManagerTest, TheLoginOverlayTakesTheBackKeyWhileShownAndItsSplashSwallowsIt) {
  FakeLoginOverlay* login = nullptr;
  Build([&](engine::Screen& s) {
    engine::Element& root = s.CreateRoot("Login");
    login = &root.AddComponent<FakeLoginOverlay>();
    login->content = &root.CreateChild("LoginContent");
    login->splash = &login->content->CreateChild("Splash");
  });
  // The open drawer serves as a probe: it stays open as long as the overlay keeps the key and
  // closes as soon as one gets through to the tree.
  drawer->ShowOrHide();
  BackKey();  // splash shown
  EXPECT_EQ(login->backPresses, 0);
  EXPECT_TRUE(DrawerOpen());
  login->splash->SetActive(false);
  BackKey();  // content shown
  EXPECT_EQ(login->backPresses, 1);
  EXPECT_TRUE(DrawerOpen());
  login->Show(false);
  BackKey();  // hidden: the tree gets it
  EXPECT_EQ(login->backPresses, 1);
  EXPECT_FALSE(DrawerOpen());
}

TEST_F(UIManagerTest, ABackRequestWithAnEmptyShellDoesNothing) {
  Build();
  // Reset leaves the shell without a current section. Both ways in, the direct call and the key,
  // have to cope with that null and must not count it as a request to leave the app.
  shell->Reset();
  ASSERT_EQ(shell->CurrentSection(), nullptr);
  shell->BackPressed();
  BackKey();
  EXPECT_EQ(backgrounded, 0);
}

TEST(AppTaskTest, WithoutAWindowSendingToTheBackgroundWritesOneInformationLine) {
  // An empty backend makes MoveTaskToBack write a log line instead. There is no fixture in this
  // test, so the previous backend is restored by hand at the end.
  const os::AppTask::Backend previous = os::AppTask::SetBackend({});
  engine::LogCapture log;
  os::AppTask::MoveTaskToBack();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
  EXPECT_TRUE(log.Contains("background"));
  os::AppTask::SetBackend(previous);
}

}  // namespace
}  // namespace vitrina
