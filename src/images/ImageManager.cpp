#include "images/ImageManager.h"

namespace vitrina {

engine::SingleInstance<ImageManager> ImageManager::found_;

ImageManager* ImageManager::Instance() { return found_.GetOrFind(false); }

}  // namespace vitrina
