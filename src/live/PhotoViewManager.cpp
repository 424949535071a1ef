/*
 * Runs a ring of six cards in which a move shifts pageIndex, not the cards, so every Slot(k) names
 * another card afterwards. OnDrag scrubs a state by hand and leaves its progress in animTime;
 * OnEndDrag either plays the matching cancel state from there or commits, changing pageIndex,
 * dataIndex and pageRotationIndex together. The drawing order of the cards also records the
 * direction of the last move, which RePose reads when the carousel is shown again.
 */
#include "live/PhotoViewManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cells/VideoCell.h"
#include "live/IPhotoViewHandler.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvent.h"
#include "util/SoundManager.h"

namespace vitrina {

namespace {

constexpr float kAlphas[PhotoViewManager::kSlots - 1] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
const std::string kNoRotation;

}  // namespace

void PhotoViewManager::Awake() {
  Component::Awake();
  const engine::ScreenSettings& screen = runtime().screenSettings();
  posRight = static_cast<float>(screen.width);
  if (screen.height > 0) {
    // Rounded half to even, as the default floating-point rounding does.
    const float aspect = static_cast<float>(screen.width) * 100 / static_cast<float>(screen.height);
    // 768 x 1024 gives exactly 75; rounding also accepts sizes slightly off 3:4, such as 800 x
    // 1067 (74.98).
    if (std::nearbyint(aspect) == 75) element().SetScale(0.8f);
  }
}

void PhotoViewManager::Start() {
  Component::Start();
  RePose();
}

void PhotoViewManager::OnEnable() {
  Component::OnEnable();
  // The first showing is posed by Start, once every card's machine exists.
  if (started()) RePose();
}

// With pageIndex 0, slot -1 wraps to card 5. The list must not be empty, since its size is the
// divisor; callers here check it first.
anim::Animator& PhotoViewManager::Slot(int k) const {
  return *animators[static_cast<std::size_t>(Wrap(pageIndex + k, static_cast<int>(animators.size())))];
}

const std::string& PhotoViewManager::Rotation(int i) const {
  if (rotationsName.empty()) return kNoRotation;
  return rotationsName[static_cast<std::size_t>(Wrap(i, static_cast<int>(rotationsName.size())))];
}

void PhotoViewManager::SetDelegate(IPhotoViewHandler* d) {
  _delegate = d;
  InitPhotos();
}

void PhotoViewManager::ReloadData() { InitPhotos(); }

void PhotoViewManager::SetIndex(int i) {
  dataIndex = i;
  InitPhotos();
}

void PhotoViewManager::ReloadDataAndIndex() {
  dataIndex = 0;
  InitPhotos();
}

void PhotoViewManager::PageSelected() {}

// Slot i gets item dataIndex + i, wrapped, so a short list repeats: 3 items from index 2 fill the
// slots with 2, 0, 1, 2, 0, 1.
void PhotoViewManager::InitPhotos() {
  if (_delegate == nullptr || animators.size() != kSlots) return;
  const int length = _delegate->GetDataLength();
  if (length <= 0) return;
  for (int i = 0; i < kSlots; ++i) _delegate->SetCellViewData(Slot(i).element(), Wrap(i + dataIndex, length));
  PageSelected();
}

bool PhotoViewManager::Moves(const ui::PointerEvent& event) const {
  if (event.pointerId != 0 && event.pointerId != -1) return false;
  if (animators.size() != kSlots) return false;
  // The move arithmetic needs an item to move to.
  return _delegate == nullptr || _delegate->GetDataLength() > 0;
}

void PhotoViewManager::OnDrag(ui::PointerEvent& event) {
  if (!Moves(event)) return;
  const float x = event.position.x;
  const float p = event.pressPosition.x;
  if (x >= p) {
    // Progress is the share of the way from the press to the right edge: pressed at 400 of 1000
    // and now at 700, it is 300 / 600 = 0.5. A press on the edge itself counts as complete instead
    // of dividing by 0.
    animTime = posRight > p ? (x - p) / (posRight - p) : 1;
    Slot(0).Play("PhotoForward1", 0, animTime);
    return;
  }
  anim::Animator& behind = Slot(-1);
  if (_delegate != nullptr) {
    const int length = _delegate->GetDataLength();
    // The spare card still holds a later item from the last fill or forward move, so it takes the
    // previous one before it comes into view.
    _delegate->SetCellViewData(behind.element(), dataIndex - 1 < 0 ? length - 1 : dataIndex - 1);
  }
  animTime = p > posLeft ? (p - x) / (p - posLeft) : 1;
  behind.Play("PhotoBackward1", 0, animTime);
  behind.element().SetAsLastSibling();
  if (auto* group = behind.element().GetComponent<ui::CanvasGroup>()) group->SetAlpha(1);
}

void PhotoViewManager::OnEndDrag(ui::PointerEvent& event) {
  if (!Moves(event)) return;
  const float x = event.position.x;
  const float p = event.pressPosition.x;
  const bool forward = x >= p;
  // On a screen 1000 wide, a release exactly 250 from the press still springs back.
  if (!(std::abs(x - p) > kCommitFraction * posRight)) {
    if (forward) {
      // The cancel state is entered at the complement of the drag: scrubbed to 0.2, it starts at
      // 0.8.
      Slot(0).Play("PhotoForward1Cancel", 0, 1 - animTime);
    } else {
      anim::Animator& behind = Slot(-1);
      behind.Play("PhotoBackward1Cancel", 0, 1 - animTime);
      DrawBeneath(behind);
    }
    return;
  }
  if (SoundManager* sounds = SoundManager::instance()) sounds->PlaySound(4);
  const int length = _delegate != nullptr ? _delegate->GetDataLength() : 0;
  const int rotations = static_cast<int>(rotationsName.size());
  if (forward) {
    Slot(0).SetTrigger("PhotoForward");
    anim::Animator& behind = Slot(-1);
    // The card behind becomes slot 4 once pageIndex advances, and slot 4 shows the new dataIndex +
    // 4, which is the present one + 5.
    if (_delegate != nullptr) _delegate->SetCellViewData(behind.element(), (dataIndex + 5) % length);
    DrawBeneath(behind);
    behind.Play("PhotoLastItem_" + Rotation(pageRotationIndex), 0, 0);
    SetFront(Slot(0), false);
    // From here Slot(0) is the next card, so the departing card had to be triggered and lose its
    // input before this step.
    pageIndex = (pageIndex + 1) % kSlots;
    SetFront(Slot(0), true);
    PageSelected();
    if (_delegate != nullptr) dataIndex = (dataIndex + 1) % length;
    Slot(0).Play(Rotation(pageRotationIndex), 0, 0);
    if (rotations > 0) pageRotationIndex = (pageRotationIndex + 1) % rotations;
    // The last slot is now the card that is leaving; it stays opaque while it moves out.
    SetPhotosAlphas(1);
    return;
  }
  Slot(-1).SetTrigger("PhotoBackward");
  // pageRotationIndex names the next rotation to use, so going back steps it first and then
  // inverts the one used last. With four names, 0 becomes 3; with none it stays 0.
  pageRotationIndex = pageRotationIndex - 1 < 0 ? std::max(rotations - 1, 0) : pageRotationIndex - 1;
  Slot(0).Play("Invert_" + Rotation(pageRotationIndex), 0, 0);
  SetFront(Slot(0), false);
  pageIndex = pageIndex - 1 < 0 ? kSlots - 1 : pageIndex - 1;
  SetFront(Slot(0), true);
  PageSelected();
  if (_delegate != nullptr) dataIndex = dataIndex - 1 < 0 ? length - 1 : dataIndex - 1;
  anim::Animator& behind = Slot(-1);
  DrawBeneath(behind);
  behind.Play("PhotoLastItemInvert_" + Rotation(pageRotationIndex), 0, 0);
  SetPhotosAlphas(0.2f);
}

void PhotoViewManager::OnPointerClick(ui::PointerEvent& event) {
  // The release that ends a swipe must not also open the video.
  if (event.dragging || !Moves(event)) return;
  if (auto* cell = Slot(0).element().GetComponent<VideoCell>()) cell->_ONCLICK();
}

void PhotoViewManager::SetPhotosAlphas(float last) {
  for (int k = 0; k < kSlots; ++k) {
    const float alpha = k < kSlots - 1 ? kAlphas[k] : last;
    engine::Element& card = Slot(k).element();
    if (auto* group = card.GetComponent<ui::CanvasGroup>()) {
      group->SetAlpha(alpha);
    } else {
      card.SetOpacity(alpha);
    }
  }
}

// Raises the other cards instead of lowering this one, so siblings that are not cards end up below
// them all. For cards A, B, C and B given, the order becomes B, A, C.
void PhotoViewManager::DrawBeneath(anim::Animator& card) {
  // Every other card, in its drawing order, goes above it.
  std::vector<engine::Element*> others;
  engine::Element* parent = card.element().parent();
  if (parent == nullptr) return;
  for (std::size_t i = 0; i < parent->childCount(); ++i) {
    engine::Element& sibling = parent->child(i);
    if (&sibling == &card.element()) continue;
    for (anim::Animator* slot : animators) {
      if (&slot->element() == &sibling) others.push_back(&sibling);
    }
  }
  // Done after the walk, because each call reorders the children that the loop above indexes.
  for (engine::Element* other : others) other->SetAsLastSibling();
}

void PhotoViewManager::SetFront(anim::Animator& card, bool front) {
  if (auto* group = card.element().GetComponent<ui::CanvasGroup>()) {
    group->SetInteractable(front);
    group->SetBlocksRaycasts(front);
  }
}

void PhotoViewManager::RePose() {
  if (animators.size() != kSlots || rotationsName.empty()) return;
  for (anim::Animator* card : animators) {
    if (!card->IsInitialized()) return;
  }
  const int r = static_cast<int>(rotationsName.size());
  // With just the six cards under the parent, index 4 means the last move was forward: the card
  // that left is still drawn on top at 5. After a backward move the front card itself is at 5.
  if (Slot(0).element().SiblingIndex() == 4) {
    Slot(-1).Play("PhotoForward2", 0, 1);
    Slot(0).Play(Rotation(pageRotationIndex + r - 1), 0, 1);
    // With pageRotationIndex 1 and four names, the front card takes name 0 and slots 1 to 4 take
    // names 1, 2, 3 and 0.
    for (int i = 2; i <= kSlots - 1; ++i) Slot(i - 1).Play("PhotoLastItem_" + Rotation(i + pageRotationIndex - 2), 0, 1);
    return;
  }
  Slot(0).Play("PhotoBackward2", 0, 1);
  Slot(-1).Play("PhotoLastItemInvert_" + Rotation(pageRotationIndex), 0, 1);
  for (int i = 1; i <= kSlots - 2; ++i) Slot(i).Play("Invert_" + Rotation(i + pageRotationIndex - 1), 0, 1);
}

}  // namespace vitrina
