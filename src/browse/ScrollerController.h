#pragma once

#include <array>
#include <memory>
#include <vector>

#include "live/IPhotoViewHandler.h"
#include "platform/engine/Component.h"
#include "platform/ui/ListDataSource.h"

namespace vitrina {

namespace engine {
class Element;
}
namespace ui {
class CellTemplate;
class Picture;
class RecyclingListView;
class Texture;
}  // namespace ui

class PhotoViewManager;
class RubricSelector;
class VideoAreaNotice;
struct Video;

// The controller of the main menu's video area, on the same element as the MainMenuManager: it
// owns the current rubric and its videos, fills the recycling list view (list view) and the photo
// carousel (carousel view), switches between the two and keeps the user's place. Rubric 1 is the
// live-TV entry: choosing it shows the live channel panel instead of videos. UI thread only.
class ScrollerController : public engine::Component, public ui::ListDataSource, public IPhotoViewHandler {
 public:
  static constexpr int kLiveRubric = 1;
  // The cells' height, in the list view's units.
  static constexpr float kCellSize = 80;

  // The current rubric's videos, in link order; empty before the first load.
  std::vector<std::shared_ptr<const Video>> _data;
  // Set by the screen construction. photoScroller may be null (no carousel); videoStreaming is the
  // live channel panel (may be null; its VideoStreamingManager, if any, is reset whenever another
  // rubric is chosen); viewSwitch the view-switch button, listImage its icon; notice (may be
  // null) the words shown where a rubric has no videos.
  ui::RecyclingListView* scroller = nullptr;
  PhotoViewManager* photoScroller = nullptr;
  RubricSelector* rubricsS = nullptr;
  const ui::CellTemplate* cellTemplate = nullptr;
  engine::Element* viewSwitch = nullptr;
  ui::Picture* listImage = nullptr;
  // Icon 0 while the list view is active, icon 1 while the carousel is.
  std::array<std::shared_ptr<const ui::Texture>, 2> listImageIcon;
  engine::Element* videoStreaming = nullptr;
  VideoAreaNotice* notice = nullptr;
  // true: list view; false: carousel. Its first value comes from the screen construction, and so
  // does idActual's until the rubric bar sets it.
  bool lista = true;
  int idActual = 0;
  float scrollPos = 0;
  int photoPos = 0;
  // False after every rubric change; set once the list has been placed after a switch back from
  // the carousel.
  bool started = false;

  // (Re)initialises the video area from the store: the current rubric's videos reloaded (keeping
  // the user's place), both views' data source set, the views shown as the data allows. The
  // view switch shows only while there are videos and the live panel is not shown (so no tap on
  // it changes the view behind the panel).
  void Init();
  // Makes `rubrica` current; `drawer` tells that the choice came from the drawer (the bar then
  // follows it). Re-choosing the current rubric reloads it and keeps the place; a new one starts at
  // its first video. A rubric without videos empties the views and says so. The live-TV entry
  // shows the live panel and hides the view switch; another rubric hides the panel and shows the
  // switch again when it has videos.
  void ChangeRubrik(int rubrica, bool drawer);
  // ChangeRubrik only for a rubric other than the current one.
  void ChangeRubrikButton(int rubrica, bool drawer);
  // The view-switch button: list <-> carousel, at the same video. Nothing while there are no videos.
  void _CHANGEVIEW();
  // Reloads both views from _data, at its first video. Nothing while _data is empty.
  void RefreshItems();

  // ui::ListDataSource: one cell "Cell N" of kCellSize per video.
  int NumberOfCells(ui::RecyclingListView& list) override;
  float CellSize(ui::RecyclingListView& list, int dataIndex) override;
  ui::ListCell& CellFor(ui::RecyclingListView& list, int dataIndex) override;

  // IPhotoViewHandler.
  int GetDataLength() override;
  void SetCellViewData(engine::Element& cell, int dataIndex) override;

 private:
  void SavePos();
  void LoadPos();
  void ShowViews();
  void ShowIcon();
  void JumpListTo(int dataIndex);
  void Load(int rubricId);
  bool read_failed_ = false;  // the last Load could not read the store
};

}  // namespace vitrina
