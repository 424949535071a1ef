/*
 * Picks a local picture for a music item by number instead of by download. GetSpriteNumber chooses
 * the rubric's table through GenreTable, takes an entry by the item's Id and returns its index,
 * which GetSprite then turns into the picture. The same Id and rubric give the same index as long
 * as the table is unchanged. Both lookups need a live registry and report failure by a log line
 * and a fallback value.
 */
#include "images/ImageManager.h"

#include <string>

#include "platform/engine/Log.h"

namespace vitrina {

engine::SingleInstance<ImageManager> ImageManager::found_;

// Numbers run from 1 to 100 and may stand in several tables; sprites must hold 100 pictures for
// each of them to resolve.
ImageManager::ImageManager()
    : cartoon{95, 96, 97, 98, 99, 100},
      electro{2, 3, 4, 6, 10, 11, 18, 19, 20, 23, 25, 27, 28, 32, 38, 40, 41, 42, 43, 51, 66, 70, 73, 80},
      international{2,  3,  4,  5,  6,  7,  9,  10, 13, 14, 15, 19, 21, 22, 23, 25, 26, 28, 30, 32, 34, 35,
                    36, 37, 38, 40, 41, 42, 43, 46, 47, 49, 50, 51, 52, 56, 57, 59, 61, 62, 63, 64, 65,
                    67, 68, 69, 74, 75, 76, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 90, 91, 92, 93, 94},
      jazzBlues{1, 3, 5, 7, 12, 20, 31, 36, 37, 38, 46, 47, 55, 61, 63, 64, 66, 68, 78, 81, 84, 86, 90},
      latino{4, 5, 7, 8, 13, 24, 25, 34, 36, 38, 42, 47, 52, 59, 65, 66, 73, 75, 90},
      popRock{2,  3,  4,  6,  9,  11, 14, 17, 20, 22, 23, 27, 28, 29, 31, 32, 33, 47, 50, 51,
              52, 53, 54, 56, 57, 58, 59, 60, 61, 62, 63, 64, 72, 79, 81, 87, 89, 90, 93, 94},
      rapRnb{2, 4, 6, 17, 18, 20, 21, 32, 38, 41, 51, 64, 66, 69, 80, 91},
      reggae{2, 4, 11, 17, 29, 32, 42, 46, 49, 78, 81, 86},
      rock{2, 8, 14, 20, 22, 26, 42, 44, 45, 48, 50, 51, 62, 73, 77, 78, 85, 87, 93},
      varietesFrancaises{1,  4,  6,  8,  10, 11, 14, 15, 19, 20, 22, 24, 26, 27, 28, 32,
                         33, 35, 43, 46, 47, 48, 50, 53, 56, 60, 61, 62, 63, 64, 65, 67,
                         68, 69, 70, 74, 78, 80, 83, 85, 86, 89, 90, 91, 93, 94} {}

ImageManager* ImageManager::Instance() { return found_.GetOrFind(false); }

LocalSprite ImageManager::GetSprite(int spriteNumber) {
  ImageManager* registry = Instance();
  if (registry == nullptr || spriteNumber < 0 || spriteNumber >= static_cast<int>(registry->sprites.size())) {
    engine::Log::Error("ImageManager: no local picture at index " + std::to_string(spriteNumber));
    return {};
  }
  return registry->sprites[static_cast<std::size_t>(spriteNumber)];
}

// Returns a reference to the registry's own vector, so it must not outlive the registry.
const std::vector<int>& ImageManager::GenreTable(int rubId) const {
  switch (rubId) {
    case 66063: return varietesFrancaises;
    case 66065: return latino;
    case 66069: return popRock;
    case 66071: return cartoon;
    case 66075: return rock;
    case 66079: return electro;
    case 66249: return rapRnb;
    case 66271: return reggae;
    case 66279: return jazzBlues;
    default: return international;
  }
}

int ImageManager::GetSpriteNumber(int rubId, int songId) {
  ImageManager* registry = Instance();
  const std::vector<int>* table = registry != nullptr ? &registry->GenreTable(rubId) : nullptr;
  // The empty check also guards the remainder below, which would otherwise divide by zero.
  if (table == nullptr || table->empty()) {
    engine::Log::Error("ImageManager: no picture table for rubric " + std::to_string(rubId));
    // GetSprite rejects this value as out of range and answers with an empty sprite.
    return -1;
  }
  const int length = static_cast<int>(table->size());
  // The non-negative remainder: a negative item Id still picks an entry of the table.
  const int remainder = ((songId % length) + length) % length;
  // For rubric 66071 the table has 6 entries: item 8 gives remainder 2, number 97 and index 96,
  // while item -1 gives remainder 5, number 100 and index 99.
  return (*table)[static_cast<std::size_t>(remainder)] - 1;
}

}  // namespace vitrina
