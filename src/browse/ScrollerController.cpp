/*
 * Holds the videos of the current rubric in _data and shows them in one of two views, the
 * recycling list or the photo view, with lista telling which. ChangeRubrik is the main path: it
 * loads the videos, reloads the views and lets ShowViews decide what is visible. Reloading the
 * same rubric is wrapped in SavePos and LoadPos to keep the user's place. Steps put off by a frame
 * check the life token before they touch the object.
 */
#include "browse/ScrollerController.h"

#include <algorithm>
#include <exception>
#include <string>

#include "browse/RubricSelector.h"
#include "browse/VideoAreaNotice.h"
#include "catalogue/store/Video.h"
#include "cells/VideoCell.h"
#include "live/PhotoViewManager.h"
#include "live/VideoStreamingManager.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/ui/CellTemplate.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RecyclingListView.h"
#include "util/Utils.h"

namespace vitrina {

namespace {

constexpr int kNudgedRubric = 1337;

}  // namespace

void ScrollerController::Load(int rubricId) {
  _data.clear();
  // Cleared on each load, so that ShowViews can tell a rubric without videos from one whose read
  // failed; _data is empty in both cases.
  read_failed_ = false;
  try {
    for (Video& video : Video::GetAllFromRubricOrdered(rubricId)) _data.push_back(std::make_shared<const Video>(std::move(video)));
  } catch (const std::exception& failure) {
    engine::Log::Error("ScrollerController: the videos of rubric " + std::to_string(rubricId) + " cannot be read: " + failure.what());
    read_failed_ = true;
  }
}

void ScrollerController::Init() {
  if (scroller != nullptr) scroller->element().SetActive(true);
  // Passing the current rubric takes ChangeRubrik's same-rubric path, so showing the area again
  // reloads the videos and restores the position.
  ChangeRubrik(idActual, false);
  if (photoScroller != nullptr) photoScroller->SetDelegate(this);
  // Already the source, the list is not reloaded a second time (its cells would be rebound).
  if (scroller != nullptr && scroller->dataSource() != this) scroller->SetDataSource(this);
  ShowViews();
}

void ScrollerController::ShowViews() {
  const bool any = !_data.empty();
  const bool live = idActual == kLiveRubric;
  if (viewSwitch != nullptr) viewSwitch->SetActive(any && !live);
  // At most one view is active. With five videos and lista true the list shows and the photo view
  // is off; with no videos both are off.
  if (scroller != nullptr) scroller->element().SetActive(lista && any);
  if (photoScroller != nullptr) photoScroller->element().SetActive(!lista && any);
  // A rubric is shown only once the bar has one; before that the notice tells the refresh's end.
  const bool rubricShown = rubricsS == nullptr || !rubricsS->rubricButtons.empty();
  // Videos that could not be read are not "no videos": a damaged store is fetched again behind the
  // refresh's banner.
  if (notice != nullptr && rubricShown) notice->ShowEmptyRubric(!any && !live && !read_failed_);
  ShowIcon();
}

void ScrollerController::ShowIcon() {
  if (listImage != nullptr) listImage->SetTexture(listImageIcon[lista ? 0 : 1]);
}

void ScrollerController::ChangeRubrik(int rubrica, bool drawer) {
  const int previous = idActual;
  if (rubrica == previous) {
    // Must come before the reload, since RefreshItems sends a visible list back to item 0.
    SavePos();
    started = false;
  } else {
    started = false;
    idActual = rubrica;
    // A drawer choice leaves the bar's toggles behind, so they are set here; a press in the bar
    // has already switched on its own toggle.
    if (drawer && rubricsS != nullptr) rubricsS->RefreshToggles(rubrica);
  }
  if (rubrica == kLiveRubric) {
    if (videoStreaming != nullptr) videoStreaming->SetActive(true);
    ShowViews();
    // Returns before Load, so _data keeps the previous rubric's videos. ShowViews therefore tests
    // for the live rubric itself and does not rely on _data being empty.
    return;
  }
  if (videoStreaming != nullptr) {
    if (auto* live = videoStreaming->GetComponent<VideoStreamingManager>()) {
      live->_Reset();
    } else {
      videoStreaming->SetActive(false);
    }
  }
  Load(idActual);
  if (!_data.empty()) {
    RefreshItems();
  } else if (scroller != nullptr) {
    // Nothing of the previous rubric stays on view.
    scroller->ReloadData();
  }
  ShowViews();
  // Only a reload of the same rubric gets its place back; a different rubric starts from its top.
  if (rubrica == previous) LoadPos();
}

void ScrollerController::ChangeRubrikButton(int rubrica, bool drawer) {
  if (rubrica != idActual) ChangeRubrik(rubrica, drawer);
}

void ScrollerController::RefreshItems() {
  if (_data.empty()) return;
  if (scroller != nullptr) {
    if (lista && scroller->element().activeInHierarchy()) scroller->JumpToDataIndex(0);
    scroller->ReloadData();
  }
  if (photoScroller != nullptr) photoScroller->ReloadDataAndIndex();
}

void ScrollerController::_CHANGEVIEW() {
  // Without videos the mode does not flip, and the modulo and clamps below can rely on a count of
  // at least one.
  if (_data.empty()) return;
  lista = !lista;
  if (scroller != nullptr) scroller->element().SetActive(lista);
  if (photoScroller != nullptr) photoScroller->element().SetActive(!lista);
  ShowIcon();
  const int count = static_cast<int>(_data.size());
  if (!lista) {
    if (scroller == nullptr || photoScroller == nullptr) return;
    // The 0.01 moves the probe just past a cell's boundary. The modulo folds an index beyond the
    // data back into it, so 12 with 10 videos gives 2, and the clamp below turns a negative result
    // into 0.
    const int index = scroller->GetCellIndexAtPosition(scroller->scrollPosition() + 0.01f) % count;
    photoScroller->SetIndex(std::clamp(index, 0, count - 1));
    return;
  }
  // False after every ChangeRubrik, so the first return to the list waits a frame and later ones
  // jump at once.
  if (started) {
    if (photoScroller != nullptr) JumpListTo(photoScroller->dataIndex);
    return;
  }
  Utils::WaitAFrameAndDo(*this, [this, life = LifeToken()] {
    if (life.expired() || scroller == nullptr || photoScroller == nullptr) return;
    // The user may have switched back to the photo view during the frame; the list is then left
    // alone and started stays false, so the next return waits again.
    if (scroller->IsDestroyed() || !scroller->element().activeInHierarchy()) return;
    JumpListTo(photoScroller->dataIndex);
    started = true;
  });
}

void ScrollerController::JumpListTo(int dataIndex) {
  if (scroller == nullptr || _data.empty()) return;
  // An index past the end lands on the last video: 12 with 10 videos becomes 9.
  scroller->JumpToDataIndex(std::clamp(dataIndex, 0, static_cast<int>(_data.size()) - 1));
}

void ScrollerController::SavePos() {
  // Saves the place of the view in use and leaves the other's saved value alone. LoadPos picks by
  // the same flag.
  if (lista) {
    if (scroller != nullptr) scrollPos = scroller->scrollPosition();
  } else if (photoScroller != nullptr) {
    photoPos = photoScroller->dataIndex;
  }
}

void ScrollerController::LoadPos() {
  if (!lista) {
    if (photoScroller != nullptr) photoScroller->SetIndex(photoPos);
    return;
  }
  // The list is restored a frame later, after the reload in ChangeRubrik; the photo view's index
  // above is set at once.
  Utils::WaitAFrameAndDo(*this, [this, life = LifeToken()] {
    if (life.expired() || scroller == nullptr || scroller->IsDestroyed()) return;
    // Read when the step runs, not when it was queued, so a SavePos in between is the one that
    // counts.
    scroller->SetScrollPosition(scrollPos);
    if (idActual == kNudgedRubric && scroller->element().childCount() > 0) {
      engine::Element& content = scroller->element().child(0);
      engine::Rect r = content.rect();
      r.y += 1;
      content.SetRect(r);
    }
  });
}

int ScrollerController::NumberOfCells(ui::RecyclingListView&) { return static_cast<int>(_data.size()); }

float ScrollerController::CellSize(ui::RecyclingListView&, int) { return kCellSize; }

ui::ListCell& ScrollerController::CellFor(ui::RecyclingListView& list, int dataIndex) {
  ui::ListCell& cell = list.GetCell(*cellTemplate);
  cell.element().SetName("Cell " + std::to_string(dataIndex));
  // Cells are given shared pointers to the entries of _data; the index must be within the count
  // from NumberOfCells.
  if (auto* video = dynamic_cast<VideoCell*>(&cell)) video->SetData(_data[static_cast<std::size_t>(dataIndex)]);
  return cell;
}

int ScrollerController::GetDataLength() { return static_cast<int>(_data.size()); }

void ScrollerController::SetCellViewData(engine::Element& cell, int dataIndex) {
  // Unlike CellFor, an index outside _data is accepted here and leaves the cell's content
  // unchanged, which also covers an empty rubric.
  if (dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _data.size()) return;
  if (auto* video = cell.GetComponent<VideoCell>()) video->SetData(_data[static_cast<std::size_t>(dataIndex)]);
}

}  // namespace vitrina
