#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/Texture.h"

namespace vitrina::media {
class PictureDownload;
}

namespace vitrina {

// A displayable picture, made from a downloaded texture. The loader that made it owns it; a
// picture widget showing it shares it.
using Sprite = std::shared_ptr<const ui::Texture>;

// Fetches a picture once per address and keeps it in a small cache shared by every element that
// shows it, counting the uses of each address; unused pictures are freed all at once when an
// address's last use ends while the cache holds maxSpriteCount pictures or more.
//
// Per address: absent -> (LoadSprite) downloading, count 1 -> (success) cached and in use, or
// (failure) counted without a picture; (count falls to 0) -> a download is stopped, a cached
// picture stays cached unused until a clean-up frees it. A failed address is fetched again only
// after every use has been released and it is asked for anew.
// Downloads go through the runtime's media::PictureLoader; they are stopped when the loader
// component is destroyed. UI thread only.
class SpriteLoader : public engine::Component {
 public:
  // Raised whenever a picture becomes available for an address, possibly inside LoadSprite; every
  // subscriber receives every raise and filters by address. Subscribe before calling LoadSprite.
  engine::Event<const std::string&, const Sprite&> OnSpriteLoaded;
  // The soft threshold of the cache; set by the screen construction.
  int maxSpriteCount = 10;

  // One more use of `filePath`: a cached picture is announced at once; an address already counted
  // (downloading, or failed) only counts one more; otherwise its download starts. Empty: nothing.
  virtual void LoadSprite(const std::string& filePath);
  // Ends one use of `filePath`, which must match an earlier LoadSprite on this loader (one that
  // does not is logged and ignored). The last use stops a running download and may run the
  // clean-up. Empty: nothing.
  void UnloadSprite(const std::string& filePath);

  bool HasPendingRequests() const { return !pendingRequests_.empty(); }

  // For tests and figures: the cache, the use counts and the downloads in flight.
  const std::map<std::string, Sprite>& cachedSprites() const { return cachedSprites_; }
  const std::map<std::string, int>& usedSprites() const { return usedSprites_; }
  const std::map<std::string, std::shared_ptr<media::PictureDownload>>& pendingRequests() const {
    return pendingRequests_;
  }

 protected:
  void OnDestroy() override;

 private:
  void ClearCache();
  void LoadSpriteFromDisk(const std::string& filePath);
  void OnDownloaded(const std::string& filePath, const Sprite& sprite, const std::string& error);

  std::map<std::string, Sprite> cachedSprites_;
  std::map<std::string, int> usedSprites_;
  std::map<std::string, std::shared_ptr<media::PictureDownload>> pendingRequests_;
};

}  // namespace vitrina
