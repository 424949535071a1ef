#pragma once

#include <memory>

#include "platform/ui/Texture.h"

namespace vitrina::engine {
class Runtime;
}

namespace vitrina::icons {

// The player screen's icons, drawn in code as white-on-transparent RGBA pictures like the app's
// other icons. The strip's icons (full screen, cast) fill the middle half of their picture, so a
// button twice the icon's size shows it at its size with room to touch around it. Null when the
// runtime has no ui::TextureUploader (a run that draws nothing).
struct PlayerSet {
  std::shared_ptr<const ui::Texture> play;             // a triangle in a disc
  std::shared_ptr<const ui::Texture> pause;            // two bars in a disc
  std::shared_ptr<const ui::Texture> replay;           // a circling arrow in a disc
  std::shared_ptr<const ui::Texture> retry;            // two arrows chasing each other round, in a disc
  std::shared_ptr<const ui::Texture> enterFullscreen;  // corner marks pointing out to the corners
  std::shared_ptr<const ui::Texture> leaveFullscreen;  // corner marks pointing in to the middle
  std::shared_ptr<const ui::Texture> cast;             // a screen with waves in its corner
};

PlayerSet MakePlayer(engine::Runtime& runtime);

}  // namespace vitrina::icons
