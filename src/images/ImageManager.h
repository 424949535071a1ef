#pragma once

#include <vector>

#include "images/LocalSprite.h"
#include "platform/engine/Component.h"
#include "platform/engine/SingleInstance.h"

namespace vitrina {

class SpriteLoader;

// The app's image registry: the loaders of remote pictures (list thumbnails and large pictures),
// the numbered local pictures and, per music genre, the numbers of the pictures that suit it.
// UI thread only.
class ImageManager : public engine::Component {
 public:
  // Set by the screen construction.
  SpriteLoader* iconLoader = nullptr;
  SpriteLoader* imageLoader = nullptr;
  // The local pictures; index 0 is picture number 1. Set by the screen construction.
  std::vector<LocalSprite> sprites;

  // Per genre, the 1-based numbers of the pictures that suit it, ascending and without repeats.
  // Each registry starts with its own copy of the built-in tables.
  std::vector<int> cartoon;
  std::vector<int> electro;
  std::vector<int> international;
  std::vector<int> jazzBlues;
  std::vector<int> latino;
  std::vector<int> popRock;
  std::vector<int> rapRnb;
  std::vector<int> reggae;
  std::vector<int> rock;
  std::vector<int> varietesFrancaises;

  ImageManager();

  // The registry found among the live components on first use, then kept. Null when there is none.
  static ImageManager* Instance();

  // Instance()->sprites[spriteNumber] (a 0-based index). An empty sprite, with an error line, when
  // there is no registry or the index is outside the list.
  static LocalSprite GetSprite(int spriteNumber);
  // The 0-based index of the local picture for item `songId` of the music rubric `rubId`: the
  // rubric's genre table (`international` for a rubric without one) at the non-negative
  // remainder of `songId` by its length, minus one. -1, with an error line, without a registry
  // or with an empty table.
  static int GetSpriteNumber(int rubId, int songId);
  // The genre table of the rubric.
  const std::vector<int>& GenreTable(int rubId) const;

 private:
  static engine::SingleInstance<ImageManager> found_;
};

}  // namespace vitrina
