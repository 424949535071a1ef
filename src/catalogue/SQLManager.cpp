#include "catalogue/SQLManager.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/CatalogueImage.h"
#include "catalogue/Rubric.h"
#include "catalogue/Video.h"
#include "catalogue/VideoRubricPair.h"
#include "platform/engine/Runtime.h"
#include "platform/os/DataFolder.h"
#include "platform/store/DatabaseImage.h"

namespace vitrina {

store::Database& SQLManager::database() {
  if (database_) return *database_;
  const os::DataFolder* folder = runtime().Service<os::DataFolder>();
  if (folder == nullptr) throw std::runtime_error("the catalogue store has no data folder to open its file in");
  const store::DatabaseImage image(CatalogueImage(), {store::Table<Rubric>::name, store::Table<Video>::name,
                                                      store::Table<VideoRubricPair>::name});
  database_ = image.Open(folder->path() / kFileName);
  return *database_;
}

}  // namespace vitrina
