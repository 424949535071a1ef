#pragma once

#include <filesystem>

#include "content-host/Catalogue.h"

namespace vitrina::contenthost {

// A catalogue kept as reply files in one folder: "rubrics.json" (the category list reply) and
// "content-<rub_id>.json" (the content list reply of each category; a missing file is an empty
// category). Addresses are kept as they stand in the files.
class CatalogueFolder {
 public:
  // Throws std::runtime_error naming the file and the key when a file cannot be read or does
  // not have the replies' shape.
  static Catalogue Load(const std::filesystem::path& folder);
  // Writes the catalogue's replies (addresses as stored, unprefixed). Throws std::runtime_error.
  static void Save(const Catalogue& catalogue, const std::filesystem::path& folder);
};

}  // namespace vitrina::contenthost
