#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "content-host/Catalogue.h"

namespace vitrina::contenthost {

// Builds a believable catalogue from a seed: the same seed and size give the same catalogue.
// Categories: the six the app shows ("59281", "59251", "59227", "59219", "59269", "59215") and
// three it does not, with Spanish labels; `videosPerCategory` items in each, titled in Spanish whose
// words agree in gender and number, some of them listed
// in two categories; 7-digit item ids; dates "yyyy-MM-dd HH:mm:ss"; four stream versions per item,
// of which the third (the one the app plays) is an MP4 for the items made at an even position of
// their category (0, 2, ...; so every category's first video) and the on-demand HLS playlist for
// the others; covers with "/grey/800x452/" (first or not), with only other "/grey/" sizes, or with
// neither.
class CatalogueGenerator {
 public:
  static Catalogue Generate(std::uint32_t seed, int videosPerCategory);
  // Appends to category `categoryId` (which must exist) tiny items, with an 8-digit id and
  // nothing else (no title, dates, versions or covers, so the app keeps none of them), until the
  // category's content list reply holds at least `bytes` bytes more.
  static void AddTinyItems(Catalogue& catalogue, const std::string& categoryId, std::size_t bytes);
};

}  // namespace vitrina::contenthost
