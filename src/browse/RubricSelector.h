#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"

namespace vitrina {

namespace engine {
class Element;
}
namespace ui {
class ScrollView;
}

class RubricButton;
struct Rubric;

// The rubric buttons of the category bar (a horizontal row) and of the drawer (a vertical list),
// one of each per stored rubric, and the bar's toggles kept in step with the current rubric.
// UI thread only.
class RubricSelector : public engine::Component {
 public:
  // Makes one button under `parent` and returns it; its toggle is the element's.
  using ButtonTemplate = std::function<RubricButton&(engine::Element& parent)>;

  // True while the selector itself changes toggles, so that the buttons ignore those changes.
  static inline bool refreshing = false;

  std::vector<RubricButton*> rubricButtons;
  std::vector<RubricButton*> drawerButtons;
  // Set by the screen construction: the parents of the two sets (each carries the toggle group of
  // its set; the selector lays the buttons out in them and sizes them to fit), the bar's
  // horizontal scroll view, and the two templates.
  engine::Element* container = nullptr;
  engine::Element* containerDrawer = nullptr;
  ui::ScrollView* scroll = nullptr;
  ButtonTemplate buttonTemplate;
  ButtonTemplate drawerButtonTemplate;
  // Set by the screen construction (may be empty): the width a bar button needs to show its label
  // whole, asked once its label is set. Each bar button is then that wide, but never narrower
  // than its template made it nor wider than kMaxBarButtonShare of the bar (a longer label is the
  // template's to cut). Empty: every bar button keeps its template's width.
  std::function<float(const RubricButton&)> barButtonWidth;
  // The widest a bar button gets, as a share of the bar's width.
  static constexpr float kMaxBarButtonShare = 0.6f;
  // A bar wider than its view shows that it scrolls: at its start the view's edge cuts a button,
  // showing at least kLeastPeek units and at most kMostPeek of it. Where the edge cuts a button
  // nearly whole, or falls on (or just past) a button's end, the buttons before the one to cut are
  // widened alike until it shows half.
  static constexpr float kLeastPeek = 20;
  static constexpr float kMostPeek = 0.6f;
  // Set by the screen construction (may be empty): run by every RefreshList after the stored
  // rubrics' buttons are made and before the current rubric is chosen; the live-TV entry is added there.
  std::function<void(RubricSelector&)> afterRefresh;

  // Replaces both sets with one button per stored rubric, in the store's order, and runs
  // afterRefresh. Then, when a rubric is stored, it keeps the video list's current rubric if that
  // still has a button (its videos and the user's place in them stay), or else makes the first
  // stored one current, from its top; the current rubric's bar button is switched on and
  // scrolled to. With no rubric stored, or no store, no stored rubric gets a button (the latter
  // logged) and nothing is chosen.
  void RefreshList();
  // Adds the live-TV entry (Id 1, "TV", order 8, now): it lives only in the bar and the drawer.
  void AddTVRub();
  // Appends one button for `r` to each set.
  void AddRubric(const Rubric& r);
  // Switches on the bar button of `idActual`, every other one off, and scrolls the bar to it as
  // ShowButton does. The drawer's toggles are left as they are.
  void RefreshToggles(int idActual);
  // Whether the bar has a button for `rubricId`.
  bool HasButton(int rubricId) const;
  // Scrolls the bar so that the button of `rubricId` is centred where the bar's ends allow: wholly
  // shown unless wider than the bar; a bar that fits does not scroll. No button: nothing moves.
  void ShowButton(int rubricId);

 private:
  // RefreshList's choice of the current rubric, with at least one stored rubric's button first.
  void Choose();
  void Arrange();
  // Widens the bar's buttons as kLeastPeek and kMostPeek say; `widths` are their own widths.
  void Peek(std::vector<float>& widths) const;
  // Widens the bar `button` to its label as barButtonWidth says.
  void FitToLabel(RubricButton& button) const;
  // Scrolls the bar to `button`, a child of its content.
  void ScrollTo(const engine::Element& button);

  // The bar buttons' widths before Peek, one for each of rubricButtons.
  std::vector<float> barWidths_;
};

}  // namespace vitrina
