#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/ListDataSource.h"

namespace vitrina {

namespace ui {
class CellTemplate;
class RecyclingListView;
class Text;
class TextInput;
}  // namespace ui

class NavigationActivity;
class SearchIndex;
struct Video;

// The search page: a text field, a count of what was found and a list of video cells ("Result 0",
// "Result 1", ...) that follows what is typed. Text of fewer than kMinCharacters characters
// (spaces around it left out) shows nothing; other text is looked up in the index as it is typed,
// each change superseding the query before it, and the answer fills the list newest first with
// its count ("37 vídeos", "Más de 200 vídeos"), or says "No hay vídeos con «TEXTO»"; the count and
// the message are active only while they say something. When an upkeep of the index ends, the
// text shown is looked up again. A cell's tap is its template's (the main menu opens the video).
// UI thread only.
class SearchController : public engine::Component, public ui::ListDataSource {
 public:
  static constexpr int kMinCharacters = 2;
  static constexpr float kCellSize = 80;

  // Set by the screen construction.
  ui::TextInput* field = nullptr;
  ui::RecyclingListView* list = nullptr;
  ui::Text* count = nullptr;
  ui::Text* message = nullptr;
  const ui::CellTemplate* cellTemplate = nullptr;
  SearchIndex* index = nullptr;
  NavigationActivity* nav = nullptr;
  // The page's area among the navigation activity's areas.
  int area = -1;

  // Brings the page in over the main menu (from any area, as a drawer row does) and gives the
  // field the keyboard focus.
  void Open();

  // The text that was looked up, as typed without the spaces around it; empty when nothing is.
  const std::string& looked() const { return looked_; }
  const std::vector<std::shared_ptr<const Video>>& results() const { return results_; }

  // The count and the message for an answer to `typed` with `found` videos, `more` when the index
  // had others past them.
  static std::string CountText(std::size_t found, bool more);
  static std::string NoMatchText(const std::string& typed);

  int NumberOfCells(ui::RecyclingListView& list) override;
  float CellSize(ui::RecyclingListView& list, int dataIndex) override;
  ui::ListCell& CellFor(ui::RecyclingListView& list, int dataIndex) override;

 protected:
  // Subscribes to the field and to the index's upkeep, and becomes the list's data source.
  void Start() override;

 private:
  void TextChanged(const std::string& text);
  // Looks looked_ up and shows the answer when it comes.
  void LookUp();
  void Show(std::vector<std::shared_ptr<const Video>> videos, const std::string& countText, const std::string& messageText);

  std::string looked_;
  std::vector<std::shared_ptr<const Video>> results_;
};

}  // namespace vitrina
