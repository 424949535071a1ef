/*
 * Records the callbacks a component receives and compares their exact order over loading, frames,
 * activation, destruction and reloading. A probe component writes its tag and the callback's name
 * into a journal that the fixture owns and reaches through a global pointer. Tests clear the
 * journal after Load when the creation callbacks are not their subject. The last test leaves the
 * journal aside and checks sibling order and nested screen rectangles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Runtime.h"

namespace vitrina::engine {
namespace {

// Null outside a fixture's life, in which case Note drops the line.
std::vector<std::string>* g_journal = nullptr;

void Note(const std::string& line) {
  if (g_journal != nullptr) g_journal->push_back(line);
}

class Probe : public Component {
 public:
  explicit Probe(std::string tag) : tag_(std::move(tag)) {}
  std::string tag_;
  // Runs inside Awake, after the note. It can be assigned once AddComponent has returned inside a
  // Load builder, because Load wakes the components after the builder is done.
  std::function<void(Probe&)> onAwake;

 protected:
  void Awake() override {
    Note(tag_ + ".Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note(tag_ + ".OnEnable"); }
  void Start() override { Note(tag_ + ".Start"); }
  void Update() override { Note(tag_ + ".Update"); }
  void OnDisable() override { Note(tag_ + ".OnDisable"); }
  void OnDestroy() override { Note(tag_ + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() { g_journal = &journal; }
  // Runs before the members are destroyed, so callbacks made while the runtime goes down no longer
  // write to the journal.
  ~LifecycleTest() override { g_journal = nullptr; }
  std::vector<std::string> journal;
  Runtime runtime;
};

TEST_F(LifecycleTest, LoadRunsEveryCreationThenEveryStartThenFrames) {
  runtime.screen().Load([](Screen& s) {
    Element& a = s.CreateRoot("a");
    a.AddComponent<Probe>("A");
    a.CreateChild("b").AddComponent<Probe>("B");
  });
  runtime.Step();
  runtime.Step();
  // Each component gets Awake and OnEnable together, parent before child, while Start waits until
  // both are awake. A component can therefore look up others in Start and find them awake.
  const std::vector<std::string> expected = {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start",
                                             "A.Update", "B.Update", "A.Update", "B.Update"};
  EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, InactiveElementsTakeNoStepsUntilActivated) {
  Element* hidden = nullptr;
  runtime.screen().Load([&](Screen& s) {
    hidden = &s.CreateRoot("hidden");
    // Set before the component is added, so even Awake is held back until the activation.
    hidden->SetActive(false);
    hidden->AddComponent<Probe>("H");
  });
  runtime.Step();
  EXPECT_TRUE(journal.empty());
  hidden->SetActive(true);
  runtime.Step();
  hidden->SetActive(false);
  runtime.Step();
  // The second deactivation gives OnDisable and no Update in the frame after it. Awake and Start
  // appear once.
  const std::vector<std::string> expected = {"H.Awake", "H.OnEnable", "H.Start", "H.Update", "H.OnDisable"};
  EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  Element* doomed = nullptr;
  runtime.screen().Load([&](Screen& s) {
    doomed = &s.CreateRoot("doomed");
    doomed->AddComponent<Probe>("D");
  });
  journal.clear();
  runtime.screen().Destroy(*doomed);
  // Destroy has just marked the element; it still counts as a root until the frame ends.
  EXPECT_EQ(runtime.screen().rootCount(), 1u);
  runtime.Step();
  // There is no D.Update: a marked element takes no update in its last frame.
  const std::vector<std::string> expected = {"D.OnDisable", "D.OnDestroy"};
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(runtime.screen().rootCount(), 0u);
}

TEST_F(LifecycleTest, ReloadKeepsMarkedRootsAndBuildsTheRestAgain) {
  int builds = 0;
  runtime.screen().Load([&](Screen& s) {
    ++builds;
    Element& keeper = s.CreateRoot("keeper");
    // On the first build K1 and P1 are both found, so the count alone is 2 and the tag check is
    // what lets K1 stay. On the second build K2 meets the kept K1 and destroys its own element.
    keeper.AddComponent<Probe>("K" + std::to_string(builds)).onAwake = [&s](Probe& p) {
      // A single-instance component: the first copy survives, later ones remove their element.
      if (s.FindObjectsOfType<Probe>().size() > 1 && p.tag_ != "K1") {
        s.Destroy(p.element());
      } else {
        s.DontDestroyOnLoad(p.element());
      }
    };
    s.CreateRoot("page").AddComponent<Probe>("P" + std::to_string(builds));
  });
  journal.clear();
  runtime.screen().Reload();
  EXPECT_EQ(builds, 2);
  // No Step has run since Reload, so Reload itself carries out the removal that K2 asked for. The
  // kept root comes first in the order.
  ASSERT_EQ(runtime.screen().rootCount(), 2u);
  EXPECT_EQ(runtime.screen().root(0).GetComponent<Probe>()->tag_, "K1");
  EXPECT_EQ(runtime.screen().root(1).GetComponent<Probe>()->tag_, "P2");
  // K2 was destroyed within its Awake and so was never enabled: it gets neither OnEnable nor
  // OnDisable, just OnDestroy at the end. K1 is absent because a kept root is not woken again.
  const std::vector<std::string> expected = {"P1.OnDisable", "P1.OnDestroy", "K2.Awake", "P2.Awake", "P2.OnEnable",
                                             "P2.Start", "K2.OnDestroy"};
  EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, ComponentsAddedDuringAFrameStartInTheNextFrame) {
  Element* root = nullptr;
  runtime.screen().Load([&](Screen& s) { root = &s.CreateRoot("root"); });
  // Added after Load has finished, so Start waits for the next Step and runs there just before the
  // first Update.
  root->AddComponent<Probe>("Late");
  runtime.Step();
  const std::vector<std::string> expected = {"Late.Awake", "Late.OnEnable", "Late.Start", "Late.Update"};
  EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, SiblingOrderAndScreenRectangles) {
  Element* parent = nullptr;
  runtime.screen().Load([&](Screen& s) {
    parent = &s.CreateRoot("parent");
    parent->SetRect({100, 200, 400, 400});
    parent->SetScale(2);
    parent->CreateChild("first").SetRect({10, 20, 50, 60});
    parent->CreateChild("second");
  });
  // The reference names the element and not its place, so it stays usable while the index goes
  // from 0 to 1.
  Element& first = parent->child(0);
  first.SetAsLastSibling();
  EXPECT_EQ(parent->child(1).name(), "first");
  EXPECT_EQ(first.SiblingIndex(), 1);
  // The parent doubles about its centre; the child is placed in the doubled parent.
  const Rect p = parent->ScreenRect();
  EXPECT_EQ(p, (Rect{-100, 0, 800, 800}));
  // Offsets and sizes double from the parent's corner: -100 + 2 * 10 = -80, 0 + 2 * 20 = 40, and
  // 50 by 60 becomes 100 by 120.
  EXPECT_EQ(first.ScreenRect(), (Rect{-80, 40, 100, 120}));
}

}  // namespace
}  // namespace vitrina::engine
