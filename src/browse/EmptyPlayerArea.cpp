/*
 * Puts the chosen video's title on the label, when one is set.
 */
#include "browse/EmptyPlayerArea.h"

#include "catalogue/store/Video.h"
#include "platform/ui/Text.h"

namespace vitrina {

void EmptyPlayerArea::SetVideo(const Video& v) {
  if (title != nullptr) title->SetText(v.Title);
}

}  // namespace vitrina
