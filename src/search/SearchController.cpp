/*
 * Turns the text of a search field into a list of video cells, with a count or a no-match message.
 * TextChanged trims the text and drops what is too short, LookUp asks the index, and its callback
 * hands the videos to Show. Show replaces results_ and reloads the list, which reads them back
 * through the cell methods at the end. looked_ holds the query in force, empty when there is none,
 * and decides whether the end of index upkeep repeats the search.
 */
#include "search/SearchController.h"

#include <algorithm>
#include <utility>

#include "catalogue/store/Video.h"
#include "cells/VideoCell.h"
#include "navigation/NavigationActivity.h"
#include "platform/engine/Element.h"
#include "platform/ui/CellTemplate.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "search/SearchIndex.h"

namespace vitrina {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string Trimmed(const std::string& text) {
  // For " gol " first is at 1 and last at 4, one past the "l". In a text of blanks alone first is
  // the end and last the beginning, so the test below yields an empty string.
  const auto first = std::find_if_not(text.begin(), text.end(), IsSpace);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), IsSpace).base();
  return first < last ? std::string(first, last) : std::string();
}

// UTF-8 code points: every byte but continuation bytes starts one.
int Characters(const std::string& text) {
  // "vídeo" has six bytes but counts as 5, since the second byte of "í" is a continuation byte.
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

std::string SearchController::CountText(std::size_t found, bool more) {
  if (more) return "Más de " + std::to_string(found) + " vídeos";
  return std::to_string(found) + (found == 1 ? " vídeo" : " vídeos");
}

std::string SearchController::NoMatchText(const std::string& typed) { return "No hay vídeos con «" + typed + "»"; }

void SearchController::Start() {
  Component::Start();
  if (field != nullptr) {
    // The callback holds a weak reference, so an event raised after this controller is gone does
    // nothing.
    engine::WeakRef<SearchController> self(this);
    field->onValueChanged.Subscribe([self](const std::string& text) {
      if (SearchController* controller = self.Get()) controller->TextChanged(text);
    });
  }
  if (list != nullptr) list->SetDataSource(this);
  if (index != nullptr) {
    engine::WeakRef<SearchController> self(this);
    index->onUpkeepEnded.Subscribe([self](bool) {
      SearchController* controller = self.Get();
      // Repeats the standing query when upkeep ends, whatever value the event carries, so the list
      // follows the index.
      if (controller != nullptr && !controller->looked_.empty()) controller->LookUp();
    });
  }
  Show({}, "", "");
}

void SearchController::Open() {
  if (nav == nullptr || area < 0) return;
  // The size tests precede back() and the index, which are undefined on an empty stack or past the
  // list's end.
  const bool onTop = !nav->sectionStack.empty() && static_cast<std::size_t>(area) < nav->sectionList.size() &&
                     nav->sectionStack.back() == nav->sectionList[static_cast<std::size_t>(area)];
  if (!onTop) nav->PopAllSubSections();
  nav->PushSubActivityWithSection(area, 0);
  if (field != nullptr) field->Focus();
}

void SearchController::TextChanged(const std::string& text) {
  const std::string typed = Trimmed(text);
  // Compared after trimming, so typing a space after a word doesn't search again.
  if (typed == looked_) return;
  // Cleared before the length test, so a text that is too short leaves no query for the upkeep
  // callback to repeat.
  looked_.clear();
  if (Characters(typed) < kMinCharacters || index == nullptr) {
    if (index != nullptr) index->CancelFind();
    Show({}, "", "");
    return;
  }
  looked_ = typed;
  LookUp();
}

void SearchController::LookUp() {
  engine::WeakRef<SearchController> self(this);
  // The query is captured by copy because looked_ may change before the answer comes; the no-match
  // message must name the text that was searched.
  index->Find(looked_, [self, typed = looked_](const SearchResult& result) {
    SearchController* controller = self.Get();
    if (controller == nullptr) return;
    std::vector<std::shared_ptr<const Video>> videos;
    videos.reserve(result.videos.size());
    for (const auto& entry : result.videos) {
      videos.push_back(std::make_shared<const Video>(entry->Id, entry->Title, entry->UpdateDate, entry->VideoUrl, entry->ImageUrl));
    }
    // Taken before the vector is moved into Show; the count likewise comes from result.videos.
    const bool none = videos.empty();
    controller->Show(std::move(videos), none ? "" : CountText(result.videos.size(), result.more), none ? NoMatchText(typed) : "");
  });
}

void SearchController::Show(std::vector<std::shared_ptr<const Video>> videos, const std::string& countText,
                            const std::string& messageText) {
  // Replaced before ReloadData below, as the list takes its cell count and contents from results_.
  results_ = std::move(videos);
  if (count != nullptr) {
    count->SetText(countText);
    count->element().SetActive(!countText.empty());
  }
  if (message != nullptr) {
    message->SetText(messageText);
    message->element().SetActive(!messageText.empty());
  }
  if (list != nullptr) list->ReloadData();
}

int SearchController::NumberOfCells(ui::RecyclingListView&) { return static_cast<int>(results_.size()); }

float SearchController::CellSize(ui::RecyclingListView&, int) { return kCellSize; }

ui::ListCell& SearchController::CellFor(ui::RecyclingListView& view, int dataIndex) {
  ui::ListCell& cell = view.GetCell(*cellTemplate);
  cell.element().SetName("Result " + std::to_string(dataIndex));
  // GetCell may hand back a cell used for another row, so name and data are set on every call. A
  // template of another cell type gets no data.
  if (auto* video = dynamic_cast<VideoCell*>(&cell)) video->SetData(results_[static_cast<std::size_t>(dataIndex)]);
  return cell;
}

}  // namespace vitrina
