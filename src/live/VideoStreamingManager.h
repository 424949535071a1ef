#pragma once

#include <memory>
#include <vector>

#include "live/IPhotoViewHandler.h"
#include "platform/engine/Component.h"

namespace vitrina {

class PhotoViewManager;
struct Video;

// The live channel panel over the main menu's video area: a selector of the six channel groups,
// then the photo carousel of the chosen group's channels, whose data source it is. The table is
// read once, when the component is created: from the file that the setting "channels_file" names, else
// the one shipped with the app. A table of another shape is logged as one error naming the file and
// what is wrong; the panel then has no channels (HasChannels false) and the screen leaves the live
// entry out. UI thread only.
class VideoStreamingManager : public engine::Component, public IPhotoViewHandler {
 public:
  // Set by the screen construction: the group selector, the panel that holds the carousel, and
  // the carousel.
  engine::Element* selector = nullptr;
  engine::Element* photo = nullptr;
  PhotoViewManager* photoScroller = nullptr;

  // The channel table, one list per group; the channels of the group shown (empty until a group
  // is chosen); the index of that group.
  std::vector<std::vector<std::shared_ptr<const Video>>> videosTV;
  std::vector<std::shared_ptr<const Video>> _canales;
  int currentId = 0;

  // Whether the table could be read (and so the live entry belongs in the category bar). Reads it
  // first when the component has not been created yet (its element never shown).
  bool HasChannels();

  // A selector control: the carousel of group `id` at its first channel. An index outside the
  // table is logged and ignored.
  void _GoToStream(int id);
  // Connects the carousel to the current group, at its first channel.
  void SetPhotoViewer();
  // The selector again, the panel hidden (another rubric was chosen).
  void _Reset();
  // A control: the selector again.
  void Back();

  // IPhotoViewHandler: the current group's channels.
  int GetDataLength() override;
  void SetCellViewData(engine::Element& cell, int dataIndex) override;

 protected:
  // Reads the channel table, unless HasChannels already has.
  void Awake() override;

 private:
  void ReadTable();
  void ShowSelector(bool shown);

  bool tableRead_ = false;
};

}  // namespace vitrina
