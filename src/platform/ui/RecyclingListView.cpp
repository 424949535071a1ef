/*
 * Keeps a scrolling list filled with few cells. A reload turns the data source's sizes into
 * running start offsets, which give the content length and let a binary search find the cells at a
 * scroll position. Every update and every content move then compares that range with the shown
 * cells: those outside it go to a waiting pool per template, and missing indices are asked of the
 * data source, which usually draws from the same pool through GetCell.
 */
#include "platform/ui/RecyclingListView.h"

#include <algorithm>

#include "platform/engine/Element.h"
#include "platform/engine/Screen.h"

namespace vitrina::ui {

RecyclingListView::RecyclingListView() {
  SetInertia(true);
  SetElastic(true);
  SetHorizontal(false);
  SetVertical(true);
}

void RecyclingListView::SetDirection(Direction direction) {
  direction_ = direction;
  SetHorizontal(!Vertical());
  SetVertical(Vertical());
}

void RecyclingListView::SetPadding(float start, float end) {
  paddingStart_ = start;
  paddingEnd_ = end;
}

ListDataSource* RecyclingListView::dataSource() const {
  // The life token shows that a component source has been destroyed, so its pointer is not used
  // again. Other sources have no token and must outlive their use here.
  if (dataSourceIsComponent_ && dataSourceLife_.expired()) return nullptr;
  return dataSource_;
}

void RecyclingListView::SetDataSource(ListDataSource* source) {
  dataSource_ = source;
  const auto* component = dynamic_cast<const engine::Component*>(source);
  dataSourceIsComponent_ = component != nullptr;
  dataSourceLife_ = component != nullptr ? component->LifeToken() : std::weak_ptr<void>();
  reloadPending_ = true;
}

void RecyclingListView::Awake() {
  ScrollView::Awake();
  EnsureContent();
}

engine::Element& RecyclingListView::EnsureContent() {
  if (engine::Element* existing = content()) return *existing;
  const std::size_t others = element().childCount();
  engine::Element& created = element().CreateChild("Content");
  SetContent(&created);
  // Moving the first child to the end once per older child keeps their order: A, B, Content
  // becomes B, Content, A and then Content, A, B.
  for (std::size_t i = 0; i < others; ++i) element().child(0).SetAsLastSibling();  // the content comes first
  LayOutContent();
  return created;
}

float RecyclingListView::ViewportLength() const {
  const engine::Rect v = element().rect();
  return Vertical() ? v.height : v.width;
}

float RecyclingListView::ContentLength() const {
  // Each entry in starts_ adds spacing after its cell, so the last one is taken off. With start
  // padding 10, spacing 5 and two cells of 50, starts_ is 10, 65, 120 and the cells end at 115.
  const double cells = sizes_.empty() ? paddingStart_ : starts_.back() - spacing_;
  return static_cast<float>(cells + paddingEnd_);
}

float RecyclingListView::ScrollSize() const { return std::max(0.0f, ContentLength() - ViewportLength()); }

float RecyclingListView::scrollPosition() const {
  const engine::Element* c = content();
  if (c == nullptr) return 0;
  const engine::Rect r = c->rect();
  // With y upwards, this is how far the content's top lies above the viewport's. For a viewport of
  // 100 and content of 300, y is -200 at position 0 and -160 at position 40.
  return Vertical() ? r.y + r.height - ViewportLength() : -r.x;
}

void RecyclingListView::SetScrollPosition(float position) {
  engine::Element* c = &EnsureContent();
  StopMovement();
  const float s = std::clamp(position, 0.0f, ScrollSize());
  const engine::Rect r = c->rect();
  MoveContentTo(Vertical() ? engine::Vec2{0, ViewportLength() + s - r.height} : engine::Vec2{-s, 0});
}

float RecyclingListView::CellStart(int dataIndex) const {
  if (sizes_.empty()) return paddingStart_;
  return static_cast<float>(starts_[static_cast<std::size_t>(std::clamp(dataIndex, 0, numberOfCells() - 1))]);
}

int RecyclingListView::GetCellIndexAtPosition(float position) const {
  if (sizes_.empty()) return -1;
  // The search leaves out the extra end entry. With starts 10 and 65, position 64 gives cell 0 and
  // 65 gives cell 1; position 3 gives -1, clamped to 0.
  const auto last = starts_.begin() + static_cast<std::ptrdiff_t>(sizes_.size());
  const auto after = std::upper_bound(starts_.begin(), last, static_cast<double>(position));
  return std::clamp(static_cast<int>(after - starts_.begin()) - 1, 0, numberOfCells() - 1);
}

void RecyclingListView::JumpToDataIndex(int dataIndex) {
  if (sizes_.empty()) return;
  SetScrollPosition(CellStart(dataIndex));
}

void RecyclingListView::LayOutContent() {
  engine::Element& c = *content();
  const float length = ContentLength();
  if (Vertical()) {
    c.SetAnchors({0, 1}, {1, 1});
    c.SetInsets({0, -length, 0, 0});
  } else {
    c.SetAnchors({0, 0}, {0, 1});
    c.SetInsets({0, 0, -length, 0});
  }
}

void RecyclingListView::ReloadData() {
  EnsureContent();
  reloadPending_ = false;
  // Loops over a copy, so the loop holds even if hiding a cell leads to a change of shown_.
  // Recycling before the refresh below puts these cells in the pool, where GetCell can match them
  // to their old indices.
  for (const auto& [index, cell] : std::map<int, engine::WeakRef<ListCell>>(shown_)) {
    if (ListCell* c = cell.Get()) Recycle(*c);
  }
  shown_.clear();
  sizes_.clear();
  // starts_ keeps one entry more than sizes_, so back() is valid even for an empty list.
  starts_.assign(1, paddingStart_);
  if (ListDataSource* source = dataSource()) {
    const int count = std::max(0, source->NumberOfCells(*this));
    sizes_.reserve(static_cast<std::size_t>(count));
    starts_.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
      sizes_.push_back(std::max(0.0f, source->CellSize(*this, i)));
      starts_.push_back(starts_.back() + sizes_.back() + spacing_);
    }
  }
  LayOutContent();
  SetScrollPosition(0);
  RefreshShownCells();
}

ListCell& RecyclingListView::GetCell(const CellTemplate& cellTemplate) {
  auto& waiting = waiting_[&cellTemplate];
  // Destroyed cells are removed first because the search below dereferences every remaining entry.
  std::erase_if(waiting, [](const engine::WeakRef<ListCell>& cell) { return cell.Get() == nullptr; });
  const auto same = std::find_if(waiting.begin(), waiting.end(), [this](const engine::WeakRef<ListCell>& cell) {
    return askedIndex_ >= 0 && cell.Get()->lastDataIndex_ == askedIndex_;
  });
  if (same != waiting.end()) {
    ListCell* cell = same->Get();
    waiting.erase(same);
    return *cell;
  }
  while (!waiting.empty()) {
    ListCell* cell = waiting.back().Get();
    waiting.pop_back();
    if (cell != nullptr) return *cell;
  }
  return cellTemplate.Instantiate(EnsureContent());
}

ListCell* RecyclingListView::ShownCell(int dataIndex) const {
  auto it = shown_.find(dataIndex);
  return it == shown_.end() ? nullptr : it->second.Get();
}

int RecyclingListView::cellElementCount() const {
  int count = 0;
  for (const auto& [index, cell] : shown_) count += cell ? 1 : 0;
  for (const auto& [key, cells] : waiting_) {
    for (const auto& cell : cells) count += cell ? 1 : 0;
  }
  return count;
}

// The index must be below the number of sizes read at the last reload, as sizes_ is accessed
// unchecked; RefreshShownCells limits its range accordingly.
void RecyclingListView::Place(ListCell& cell, int dataIndex) {
  cell.dataIndex_ = dataIndex;
  engine::Element& e = cell.element();
  if (e.parent() != content()) e.SetParent(content());
  const float start = CellStart(dataIndex);
  const float size = sizes_[static_cast<std::size_t>(dataIndex)];
  if (Vertical()) {
    e.SetAnchors({0, 1}, {1, 1});
    // Both vertical anchors sit on the content's top edge, so the insets alone set the height:
    // start 65 and size 50 give a top inset of 65 and a bottom inset of -115.
    e.SetInsets({0, -(start + size), 0, start});
  } else {
    e.SetAnchors({0, 0}, {0, 1});
    e.SetInsets({start, 0, -(start + size), 0});
  }
  e.SetActive(true);
}

// Remembers the index before clearing it, so GetCell can return this cell for the same index. The
// caller removes the entry from shown_.
void RecyclingListView::Recycle(ListCell& cell) {
  cell.lastDataIndex_ = cell.dataIndex_;
  cell.dataIndex_ = -1;
  cell.element().SetActive(false);
  if (cell.template_ != nullptr) {
    waiting_[cell.template_].push_back(&cell);
  } else {
    screen().Destroy(cell.element());
  }
}

void RecyclingListView::RefreshShownCells() {
  // Asking the source for a cell can lead back here, for instance if it scrolls the list; the flag
  // makes such a nested call do nothing while shown_ is being changed.
  if (refreshing_ || content() == nullptr) return;
  refreshing_ = true;
  ListDataSource* source = dataSource();
  // If 10 sizes were read and the source now has 7 cells, only indices 0 to 6 are used; if it has
  // grown to 20, the limit stays 10 until a reload.
  const int available = source != nullptr ? std::min(numberOfCells(), source->NumberOfCells(*this)) : 0;
  int lo = 0;
  int hi = -1;
  if (available > 0) {
    const float s = scrollPosition();
    const float end = s + ViewportLength();
    const int first = GetCellIndexAtPosition(s);
    int last = GetCellIndexAtPosition(end);
    // With cells of 50, no spacing and a viewport of 100 at position 0, the lookup at 100 finds
    // cell 2, which is not yet visible. Last becomes 1, and cell 2 is then only the spare one.
    if (last > first && CellStart(last) >= end) --last;  // it starts where the viewport ends
    lo = std::max(0, first - 1);
    hi = std::min(available - 1, last + 1);
  }
  // Cells leaving the range are recycled before new ones are requested, so they can be reused in
  // this same pass. An empty range, 0 to -1, hides everything.
  for (auto it = shown_.begin(); it != shown_.end();) {
    ListCell* cell = it->second.Get();
    if (cell != nullptr && it->first >= lo && it->first <= hi) {
      ++it;
      continue;
    }
    if (cell != nullptr) Recycle(*cell);
    it = shown_.erase(it);
  }
  for (int i = lo; i <= hi && source != nullptr; ++i) {
    if (shown_.count(i) > 0) continue;
    askedIndex_ = i;
    ListCell& cell = source->CellFor(*this, i);
    askedIndex_ = -1;
    Place(cell, i);
    shown_[i] = &cell;
  }
  refreshing_ = false;
}

void RecyclingListView::Update() {
  ScrollView::Update();
  if (reloadPending_) {
    ReloadData();
  } else {
    // Runs even without scrolling, so a resized viewport or a source that has lost cells is
    // noticed at the next update.
    RefreshShownCells();
  }
}

void RecyclingListView::OnContentMoved() {
  ScrollView::OnContentMoved();
  RefreshShownCells();
}

}  // namespace vitrina::ui
