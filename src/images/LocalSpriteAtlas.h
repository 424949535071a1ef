#pragma once

#include <span>
#include <string>
#include <vector>

#include "images/LocalSprite.h"

namespace vitrina {

namespace ui {
class TextureUploader;
}

// The app's 100 numbered local pictures, drawn at build time (tools/sprite-atlas) into one PNG
// atlas that is embedded in the app: kColumns cells a row, each kCell pixels square, picture
// number n in cell n - 1, rows from the top down. UI thread only.
class LocalSpriteAtlas {
 public:
  static constexpr int kCount = 100;
  static constexpr int kColumns = 10;
  static constexpr int kCell = 64;
  static constexpr int kSide = kColumns * kCell;

  LocalSpriteAtlas() = delete;

  // The embedded PNG.
  static std::span<const unsigned char> Png();
  // Decodes the atlas, uploads it as one texture and returns the kCount sprites over it, picture
  // number 1 first. Empty, with `error` set, when it cannot be decoded or uploaded.
  static std::vector<LocalSprite> Load(ui::TextureUploader& uploader, std::string& error);
};

}  // namespace vitrina
