#pragma once

#include <memory>

#include "platform/ui/Texture.h"

namespace vitrina::engine {
class Runtime;
}

namespace vitrina::icons {

// The app's icons, drawn in code as white-on-transparent RGBA pictures and uploaded through the
// runtime's ui::TextureUploader. Null when there is no uploader (a run that draws nothing).
struct Set {
  std::shared_ptr<const ui::Texture> menu;   // three bars
  std::shared_ptr<const ui::Texture> back;   // an arrow to the left
  std::shared_ptr<const ui::Texture> list;   // rows, for the list view
  std::shared_ptr<const ui::Texture> cards;  // stacked cards, for the carousel
  std::shared_ptr<const ui::Texture> play;   // a play triangle, over thumbnails
  std::shared_ptr<const ui::Texture> close;  // a cross, for leaving an overlay
  std::shared_ptr<const ui::Texture> search;  // a magnifier
  // Edge fades of a scrolling list, white to be tinted with the colour behind the list: opaque at
  // the top fading to clear at the bottom (fadeDown), the other way up (fadeUp), opaque at the
  // right fading to clear at the left (fadeLeft, for a row's right edge) and the other way round
  // (fadeRight).
  std::shared_ptr<const ui::Texture> fadeDown;
  std::shared_ptr<const ui::Texture> fadeUp;
  std::shared_ptr<const ui::Texture> fadeLeft;
  std::shared_ptr<const ui::Texture> fadeRight;
};

Set Make(engine::Runtime& runtime);

}  // namespace vitrina::icons
