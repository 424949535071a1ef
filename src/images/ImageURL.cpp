/*
 * Keeps a picture widget in step with one address whose picture may arrive later. SetImage drops
 * the old binding, blanks the widget, then subscribes to a loader and asks it for the picture.
 * CheckLoadedSprite receives the loader's announcements and fills the widget when the bound
 * address comes up. StopWaiting ends the subscription, whether the picture came, the binding
 * changed or the component is destroyed.
 */
#include "images/ImageURL.h"

#include "images/ImageManager.h"
#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/ui/Picture.h"

namespace vitrina {

void ImageURL::Awake() { myImage_ = element().GetComponent<ui::Picture>(); }

void ImageURL::SetImage(const std::string& address, bool isIcon) {
  const std::string s = address;  // `address` may be filePath_ itself, which is cleared below
  // A cell being built may be bound before its creation step has run.
  if (myImage_ == nullptr) myImage_ = element().GetComponent<ui::Picture>();
  SpriteLoader* previous = loader_.Get();
  // Released through the loader that served it, which need not be the one chosen below.
  if (!filePath_.empty() && previous != nullptr) previous->UnloadSprite(filePath_);
  StopWaiting();
  filePath_.clear();
  loader_ = nullptr;
  if (myImage_ != nullptr) {
    myImage_->SetTexture(nullptr);
    myImage_->SetAddress(s);
    myImage_->SetPictureShown(false);
  }
  if (s.empty()) return;

  ImageManager* images = ImageManager::Instance();
  SpriteLoader* chosen = images == nullptr ? nullptr : isIcon ? images->iconLoader : images->imageLoader;
  if (chosen == nullptr) {
    engine::Log::Error(std::string("ImageURL: no ") + (isIcon ? "icon" : "image") + " loader for " + s);
    if (myImage_ != nullptr) myImage_->SetAddress(std::string());
    return;
  }
  // The binding and the subscription must stand before LoadSprite: a cached picture is announced
  // inside that call, and CheckLoadedSprite compares it with filePath_.
  loader_ = chosen;
  filePath_ = s;
  chosen->OnSpriteLoaded.Subscribe([this](const std::string& address, const Sprite& sprite) {
    CheckLoadedSprite(address, sprite);
  }, this);
  waiting_ = true;
  chosen->LoadSprite(s);
}

void ImageURL::CheckLoadedSprite(const std::string& loadedImage, const Sprite& s) {
  if (loadedImage != filePath_) return;
  StopWaiting();
  if (myImage_ != nullptr) {
    myImage_->SetTexture(s);
    myImage_->SetPictureShown(true);
  }
}

void ImageURL::StopWaiting() {
  if (!waiting_) return;
  // The loader is held weakly; if it is gone, only the flag is left to clear.
  if (SpriteLoader* loader = loader_.Get()) loader->OnSpriteLoaded.Unsubscribe(static_cast<const void*>(this));
  waiting_ = false;
}

void ImageURL::OnDestroy() { StopWaiting(); }

}  // namespace vitrina
