/*
 * Rebuilds the position text on every frame from the carousel's index and its data source, so no
 * change notice is needed.
 */
#include "live/CarouselPosition.h"

#include <string>

#include "live/IPhotoViewHandler.h"
#include "live/PhotoViewManager.h"
#include "platform/ui/Text.h"

namespace vitrina {

void CarouselPosition::Update() {
  if (carousel == nullptr || label == nullptr) return;
  IPhotoViewHandler* items = carousel->Delegate();
  const int count = items != nullptr ? items->GetDataLength() : 0;
  // An index past the end wraps: 7 with 5 items reads "3 / 5".
  const std::string shown = count > 0 ? std::to_string(carousel->dataIndex % count + 1) + " / " + std::to_string(count) : "";
  if (shown != label->text()) label->SetText(shown);
}

}  // namespace vitrina
