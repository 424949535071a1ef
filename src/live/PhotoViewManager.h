#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/IDragEndHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"

namespace vitrina {

namespace anim {
class Animator;
}
namespace engine {
class Element;
}

class IPhotoViewHandler;

// A swipeable stack of picture cards over a cyclic sequence of items from a data source. A
// horizontal drag scrubs the front card leaving (to the right) or the previous card coming back
// (to the left); a release beyond a quarter of the screen width commits the move (sound 4),
// otherwise the card springs back. A tap opens the front card's video.
//
// The cards are six slots (`animators`), siblings under one element, each with its own state
// machine, a CanvasGroup and a VideoCell. Slot k is (pageIndex + k) mod 6; the slot behind, -1,
// is a spare refilled just before use. The looks are states of the cards' machines, addressed by
// name: "PhotoForward1", "PhotoForward1Cancel", "PhotoForward2", "PhotoBackward1",
// "PhotoBackward1Cancel", "PhotoBackward2", the triggers "PhotoForward" and "PhotoBackward", and,
// for each rotation name R, the states R, "PhotoLastItem_" R, "PhotoLastItemInvert_" R and
// "Invert_" R.
//
// Only the first touch or the mouse's main button moves it. While the data source has no items,
// or is absent, drags and taps move nothing but the front card's look (with no data source at
// all, as for a carousel not filled yet); with a data source of 0 items they are ignored.
// UI thread only.
class PhotoViewManager : public engine::Component,
                         public ui::IDragHandler,
                         public ui::IDragEndHandler,
                         public ui::IPointerClickHandler {
 public:
  static constexpr int kSlots = 6;
  // A release farther than this fraction of posRight from the press commits the move.
  static constexpr float kCommitFraction = 0.25f;

  // Set by the screen construction: the six card slots and the rotation names.
  std::vector<anim::Animator*> animators;
  std::vector<std::string> rotationsName;

  // The item on the front card, the progress of the current drag, the reference edges, the front
  // slot and the next rotation name.
  int dataIndex = 0;
  float animTime = 0;
  float posLeft = 0;
  float posRight = 0;
  int pageIndex = 0;
  int pageRotationIndex = 0;

  // Sets the data source (null: none) and fills the cards.
  void SetDelegate(IPhotoViewHandler* d);
  IPhotoViewHandler* Delegate() const { return _delegate; }
  // Fills the cards from the current dataIndex.
  void ReloadData();
  // dataIndex <- i, then the cards filled.
  void SetIndex(int i);
  // dataIndex <- 0, then the cards filled.
  void ReloadDataAndIndex();
  // Called after every fill and every committed move; nothing here.
  virtual void PageSelected();

  void OnDrag(ui::PointerEvent& event) override;
  void OnEndDrag(ui::PointerEvent& event) override;
  void OnPointerClick(ui::PointerEvent& event) override;

  // The card of slot k (k may be negative: -1 is the slot behind).
  anim::Animator& Slot(int k) const;

 protected:
  // posRight <- the screen width; a 3:4 screen scales the carousel to 0.8.
  void Awake() override;
  // Each time the carousel is shown, the cards are put back into their end poses.
  void OnEnable() override;
  void Start() override;

 private:
  void InitPhotos();
  void SetPhotosAlphas(float last);
  void RePose();
  // Whether a drag or tap may move the carousel: the first pointer, and items to move through.
  bool Moves(const ui::PointerEvent& event) const;
  // Draws the card beneath every other card.
  void DrawBeneath(anim::Animator& card);
  void SetFront(anim::Animator& card, bool front);
  int Wrap(int i, int n) const { return ((i % n) + n) % n; }
  const std::string& Rotation(int i) const;

  IPhotoViewHandler* _delegate = nullptr;
};

}  // namespace vitrina
