#include "browse/RubricSelector.h"

#include <algorithm>
#include <exception>

#include "browse/MainMenuManager.h"
#include "browse/RubricButton.h"
#include "browse/ScrollerController.h"
#include "catalogue/store/Rubric.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace vitrina {

namespace {

void Join(RubricButton& button, engine::Element* parent) {
  if (button.toggle == nullptr || parent == nullptr) return;
  button.toggle->SetGroup(parent->GetComponent<ui::ToggleGroup>());
}

}  // namespace

void RubricSelector::RefreshList() {
  refreshing = true;
  // A second run replaces the buttons rather than appending a second set.
  for (std::vector<RubricButton*>* set : {&rubricButtons, &drawerButtons}) {
    for (RubricButton* button : *set) {
      if (button->toggle != nullptr) button->toggle->SetGroup(nullptr);
      screen().Destroy(button->element());
    }
    set->clear();
  }
  barWidths_.clear();
  try {
    for (const Rubric& rubric : Rubric::GetAll()) AddRubric(rubric);
  } catch (const std::exception& failure) {
    engine::Log::Error(std::string("RubricSelector: the rubrics cannot be read: ") + failure.what());
  }
  const std::size_t stored = rubricButtons.size();
  if (afterRefresh) afterRefresh(*this);
  if (stored > 0) Choose();
  refreshing = false;
}

void RubricSelector::Choose() {
  MainMenuManager* menu = MainMenuManager::Instance();
  ScrollerController* scroller = menu != nullptr ? menu->element().GetComponent<ScrollerController>() : nullptr;
  int chosen = rubricButtons.front()->rubricId;
  if (scroller != nullptr) {
    if (HasButton(scroller->idActual)) {
      chosen = scroller->idActual;
    } else {
      // A rubric that is gone gives way to the first, shown from its top: nothing of the gone
      // rubric's place is carried over.
      scroller->ChangeRubrik(chosen, false);
    }
  }
  RefreshToggles(chosen);
}

bool RubricSelector::HasButton(int rubricId) const {
  return std::any_of(rubricButtons.begin(), rubricButtons.end(),
                     [rubricId](const RubricButton* button) { return button->rubricId == rubricId; });
}

// Id 1 is ScrollerController::kLiveRubric, so choosing this entry opens the live panel instead of
// loading videos.
void RubricSelector::AddTVRub() { AddRubric(Rubric(1, "TV", 8, store::LocalNow())); }

void RubricSelector::AddRubric(const Rubric& r) {
  if (container != nullptr && buttonTemplate) {
    RubricButton& bar = buttonTemplate(*container);
    bar.SetData(r, false);
    FitToLabel(bar);
    Join(bar, container);
    rubricButtons.push_back(&bar);
    barWidths_.push_back(bar.element().rect().width);
  }
  if (containerDrawer != nullptr && drawerButtonTemplate) {
    RubricButton& drawer = drawerButtonTemplate(*containerDrawer);
    drawer.SetData(r, true);
    Join(drawer, containerDrawer);
    drawerButtons.push_back(&drawer);
  }
  Arrange();
}

void RubricSelector::FitToLabel(RubricButton& button) const {
  if (!barButtonWidth) return;
  engine::Element& e = button.element();
  const engine::Rect r = e.rect();
  float width = barButtonWidth(button);
  if (scroll != nullptr) width = std::min(width, scroll->element().rect().width * kMaxBarButtonShare);
  // With a bar 300 wide the cap is 180: a label needing 240 gets 180, and one needing 50 on a
  // template 90 wide keeps 90. The template's width wins even over the cap.
  e.SetRect({r.x, r.y, std::max(r.width, width), r.height});
}

void RubricSelector::Arrange() {
  // The bar: left to right, the container as wide as its buttons.
  if (container != nullptr) {
    std::vector<float> widths = barWidths_;
    Peek(widths);
    float x = 0;
    float height = container->rect().height;
    for (std::size_t i = 0; i < rubricButtons.size(); ++i) {
      rubricButtons[i]->element().SetRect({x, 0, widths[i], height});
      x += widths[i];
    }
    engine::Rect c = container->rect();
    container->SetRect({c.x, c.y, x, c.height});
  }
  // The drawer: top to bottom, the container as high as its buttons, its top kept.
  if (containerDrawer != nullptr) {
    float total = 0;
    for (RubricButton* button : drawerButtons) total += button->element().rect().height;
    engine::Rect c = containerDrawer->rect();
    const float top = c.y + c.height;
    containerDrawer->SetRect({c.x, top - total, c.width, total});
    float y = total;
    for (RubricButton* button : drawerButtons) {
      engine::Rect r = button->element().rect();
      y -= r.height;
      button->element().SetRect({0, y, c.width, r.height});
    }
  }
}

void RubricSelector::Peek(std::vector<float>& widths) const {
  if (scroll == nullptr || widths.empty()) return;
  const float view = scroll->element().rect().width;
  // The button the view's edge falls on (a button ending on the edge counts as the next one's).
  std::size_t cut = 0;
  float x = 0;
  while (cut < widths.size() && x + widths[cut] <= view) x += widths[cut++];
  if (cut == widths.size()) return;  // the bar fits
  if (view - x < kLeastPeek && cut > 0) x -= widths[--cut];
  if ((view - x) / widths[cut] <= kMostPeek || cut == 0) return;
  const float widen = (view - x - widths[cut] / 2) / static_cast<float>(cut);
  for (std::size_t i = 0; i < cut; ++i) widths[i] += widen;
}

// Needs scroll to be set, which ShowButton checks before calling.
void RubricSelector::ScrollTo(const engine::Element& button) {
  const engine::Element* content = button.parent();
  if (content == nullptr) return;
  // The normalised position is a fraction of the scrollable range (content less viewport), not of
  // the content: the button's centre goes to the viewport's centre, as far as the ends allow.
  const float range = content->rect().width - scroll->element().rect().width;
  // Content that fits has no range to scroll, and returning here keeps the division below from
  // meeting zero.
  if (range <= 0) {
    scroll->SetHorizontalNormalizedPosition(0);
    return;
  }
  const float centre = button.rect().x + button.rect().width * 0.5f;
  const float offset = centre - scroll->element().rect().width * 0.5f;
  // With content 1000 wide and a viewport of 400 the range is 600: a centre at 550 gives offset
  // 350, about 0.58. A centre at 50 gives a negative offset, clamped to 0.
  scroll->SetHorizontalNormalizedPosition(std::clamp(offset / range, 0.0f, 1.0f));
}

void RubricSelector::ShowButton(int rubricId) {
  if (scroll == nullptr) return;
  for (const RubricButton* button : rubricButtons) {
    if (button->rubricId == rubricId) {
      ScrollTo(button->element());
      return;
    }
  }
}

void RubricSelector::RefreshToggles(int idActual) {
  refreshing = true;
  // The matching toggle goes on before the others go off, so that the group is not left without a
  // choice in between.
  for (RubricButton* button : rubricButtons) {
    if (button->rubricId != idActual || button->toggle == nullptr) continue;
    button->toggle->SetIsOn(true);
  }
  ShowButton(idActual);
  for (RubricButton* button : rubricButtons) {
    if (button->rubricId != idActual && button->toggle != nullptr) button->toggle->SetIsOn(false);
  }
  refreshing = false;
}

}  // namespace vitrina
