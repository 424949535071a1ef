#pragma once

#include "platform/engine/Component.h"

namespace vitrina {

namespace ui {
class Text;
}

class PhotoViewManager;

// Shows where a photo carousel stands: "N / M", the front card's item counted from 1 of the
// data source's M items, in `label`, from the frame after each change; empty while the carousel
// has no data source or no items. Both references are set by the screen construction and must
// outlive the component. UI thread only.
class CarouselPosition : public engine::Component {
 public:
  PhotoViewManager* carousel = nullptr;
  ui::Text* label = nullptr;

 protected:
  void Update() override;
};

}  // namespace vitrina
