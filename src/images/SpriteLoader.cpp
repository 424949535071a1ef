/*
 * Shares downloaded pictures between users by counting the uses of each address. LoadSprite
 * answers from the cache, joins an address already counted, or starts a download whose result
 * comes back through OnDownloaded and is announced to the subscribers. UnloadSprite takes a use
 * back, and the last one stops a running download and may trigger a clean-up of the cache.
 */
#include "images/SpriteLoader.h"

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/PictureDownload.h"
#include "platform/media/PictureLoader.h"

namespace vitrina {

void SpriteLoader::LoadSprite(const std::string& filePath) {
  if (filePath.empty()) return;
  if (const auto cached = cachedSprites_.find(filePath); cached != cachedSprites_.end()) {
    // Counted before the announcement, so that a subscriber releasing the address during it finds
    // its use.
    ++usedSprites_[filePath];
    const Sprite sprite = cached->second;  // a subscriber may unload it while it is announced
    OnSpriteLoaded.Raise(filePath, sprite);
    return;
  }
  if (const auto used = usedSprites_.find(filePath); used != usedSprites_.end()) {
    ++used->second;
    return;
  }
  // The count must exist while the download runs, since it is what makes a second request join
  // instead of fetching again.
  usedSprites_[filePath] = 1;
  LoadSpriteFromDisk(filePath);
}

void SpriteLoader::UnloadSprite(const std::string& filePath) {
  if (filePath.empty()) return;
  const auto used = usedSprites_.find(filePath);
  if (used == usedSprites_.end()) {
    engine::Log::Error("SpriteLoader: an address released more often than it was loaded: " + filePath);
    return;
  }
  if (--used->second > 0) return;
  if (const auto pending = pendingRequests_.find(filePath); pending != pendingRequests_.end()) {
    // This copy keeps the download alive after its map entry is erased, until Stop has returned.
    const std::shared_ptr<media::PictureDownload> download = pending->second;
    pendingRequests_.erase(pending);
    download->Stop();
  }
  usedSprites_.erase(filePath);
  // Runs after the count is erased, so the picture just released can be freed too. With a limit of
  // 10 and 10 cached pictures, 4 of them in use, 6 go.
  if (cachedSprites_.size() >= static_cast<std::size_t>(maxSpriteCount)) ClearCache();
}

void SpriteLoader::ClearCache() {
  for (auto it = cachedSprites_.begin(); it != cachedSprites_.end();) {
    it = usedSprites_.contains(it->first) ? std::next(it) : cachedSprites_.erase(it);
  }
}

void SpriteLoader::LoadSpriteFromDisk(const std::string& filePath) {
  media::PictureLoader& pictures = media::PictureLoader::Of(runtime());
  const std::weak_ptr<void> life = LifeToken();
  pendingRequests_[filePath] = pictures.Load(filePath, [this, life, filePath](Sprite sprite, const std::string& error) {
    // The token is tested before any member is touched, because the answer may come after this
    // loader is destroyed.
    if (!life.expired()) OnDownloaded(filePath, sprite, error);
  });
}

void SpriteLoader::OnDownloaded(const std::string& filePath, const Sprite& sprite, const std::string& error) {
  pendingRequests_.erase(filePath);
  // The use count stays, so further requests only add to it until all uses are released.
  if (!sprite) {
    engine::Log::Error(error);
    return;
  }
  cachedSprites_[filePath] = sprite;
  OnSpriteLoaded.Raise(filePath, sprite);
}

void SpriteLoader::OnDestroy() {
  for (auto& [address, download] : pendingRequests_) download->Stop();
  pendingRequests_.clear();
}

}  // namespace vitrina
