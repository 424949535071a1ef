/*
 * Checks sliders, toggles, buttons and the groups that govern them, through calls from code and
 * through queued pointer input. Pointer samples take effect when a frame runs, while setters act
 * and notify at once. The tests therefore compare the recorded events in order, which also shows
 * which calls stay silent. Roots overlap in the last test, where the one created later lies on top
 * and gets the tap first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace vitrina::ui {
namespace {

using engine::PointerSample;

class WidgetsTest : public ::testing::Test {
 protected:
  WidgetsTest() { EventSystem::Install(runtime); }

  // The default rectangle is empty, which is enough for a root that only holds other elements,
  // such as the toggle bar.
  engine::Element& Root(const std::string& name, engine::Rect rect = {}) {
    engine::Element& e = runtime.screen().CreateRoot(name);
    e.SetRect(rect);
    return e;
  }
  void Tap(engine::Vec2 at) {
    runtime.input().QueuePointer({PointerSample::Phase::Down, 0, at});
    runtime.input().QueuePointer({PointerSample::Phase::Up, 0, at});
    runtime.Step();
  }

  engine::Runtime runtime;
  std::vector<std::string> journal;
};

// Covers a silent setter as well: the value changes to 0.1, yet the event list goes from 1
// straight to the pointer's 0.25.
TEST_F(WidgetsTest, ASliderReportsEveryChangeOfItsValueFromCodeOrPointer) {
  Slider& slider = Root("bar", {100, 0, 200, 20}).AddComponent<Slider>();
  std::vector<float> values;
  slider.onValueChanged.Subscribe([&](float v) { values.push_back(v); });
  slider.SetValue(0.5f);
  slider.SetValue(0.5f);  // unchanged: no event
  slider.SetValue(2);     // clamped
  slider.SetValueWithoutNotify(0.1f);
  EXPECT_FLOAT_EQ(slider.value(), 0.1f);
  // The bar runs from x = 100 to 300, so 150 gives (150 - 100) / 200 = 0.25 and 250 gives 0.75. At
  // 350 the drag has left the bar and the value is clamped to 1; the release there adds no event.
  runtime.input().QueuePointer({PointerSample::Phase::Down, 0, {150, 10}});
  runtime.input().QueuePointer({PointerSample::Phase::Move, 0, {250, 10}});
  runtime.input().QueuePointer({PointerSample::Phase::Move, 0, {350, 10}});
  runtime.input().QueuePointer({PointerSample::Phase::Up, 0, {350, 10}});
  runtime.Step();
  EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f, 0.25f, 0.75f, 1.0f}));

  slider.SetInteractable(false);
  // This tap would set 0.25 if the slider still reacted.
  Tap({150, 10});
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

TEST_F(WidgetsTest, ToggleGroupsKeepOneToggleOn) {
  engine::Element& bar = Root("bar");
  ToggleGroup& group = bar.AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (const char* name : {"a", "b", "c"}) {
    engine::Element& e = bar.CreateChild(name);
    // The number of toggles made so far gives the place: a starts at 0, b at 100 and c at 200, so
    // a tap at x = 250 hits c.
    e.SetRect({static_cast<float>(toggles.size()) * 100, 0, 100, 50});
    Toggle& t = e.AddComponent<Toggle>();
    // The name can be captured as a pointer because it points to a string literal, which lives as
    // long as the program.
    t.onValueChanged.Subscribe([this, name](bool on) { journal.push_back(std::string(name) + (on ? " on" : " off")); });
    t.SetGroup(&group);
    toggles.push_back(&t);
  }
  toggles[0]->SetIsOn(true);
  toggles[1]->SetIsOn(true);
  // The group switches the old toggle off before the new one reports that it is on, so listeners
  // hear "a off" ahead of "b on".
  EXPECT_EQ(journal, (std::vector<std::string>{"a on", "a off", "b on"}));
  toggles[1]->SetIsOn(false);  // the last one on stays on
  EXPECT_TRUE(toggles[1]->isOn());

  Tap({250, 25});  // tapping c
  EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
  Tap({250, 25});  // tapping it again changes nothing
  EXPECT_TRUE(toggles[2]->isOn());

  // From here on a tap may switch the last toggle off, leaving the group with none on.
  group.SetAllowSwitchOff(true);
  Tap({250, 25});
  EXPECT_FALSE(group.AnyTogglesOn());

  journal.clear();
  Toggle& late = bar.CreateChild("late").AddComponent<Toggle>();
  toggles[0]->SetIsOn(true);
  // Not in the group yet, so a stays on until late joins.
  late.SetIsOnWithoutNotify(true);
  late.SetGroup(&group);  // joining while on switches the others off
  EXPECT_EQ(journal, (std::vector<std::string>{"a on", "a off"}));
  runtime.screen().Destroy(late.element());
  runtime.Step();
  // The destroyed toggle leaves the group by itself, so the group keeps no pointer to it.
  EXPECT_EQ(group.toggles().size(), 3u);
}

// The panel is created after the root below it and covers the same area, so the first tap reaches
// only the panel's button.
TEST_F(WidgetsTest, GroupsDecideWhetherWidgetsBelowThemReactAndTakeTaps) {
  engine::Element& under = Root("under", {0, 0, 100, 100});
  Button& below = under.AddComponent<Button>();
  engine::Element& panel = Root("panel", {0, 0, 100, 100});
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  Button& button = panel.CreateChild("button").AddComponent<Button>();
  button.element().SetRect({0, 0, 100, 100});
  std::vector<std::string> taps;
  below.onClick.Subscribe([&] { taps.push_back("below"); });
  button.onClick.Subscribe([&] { taps.push_back("button"); });

  Tap({50, 50});
  group.SetInteractable(false);
  Tap({50, 50});  // taken by the button, which does not react
  // The group is still not interactable here; what lets the tap through is that it no longer
  // blocks.
  group.SetBlocksRaycasts(false);
  Tap({50, 50});  // goes through to the button below
  EXPECT_EQ(taps, (std::vector<std::string>{"button", "below"}));

  // Alpha is clamped to 1 before it becomes the element's opacity.
  group.SetAlpha(1.5f);
  EXPECT_FLOAT_EQ(panel.opacity(), 1.0f);
  group.SetAlpha(0.4f);
  EXPECT_FLOAT_EQ(panel.opacity(), 0.4f);
}

}  // namespace
}  // namespace vitrina::ui
