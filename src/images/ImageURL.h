#pragma once

#include <string>

#include "images/SpriteLoader.h"
#include "platform/engine/Component.h"

namespace vitrina {

namespace ui {
class Picture;
}

// Binds the picture widget on its element to one address at a time: asks a loader of the
// ImageManager for the picture, shows it when it is announced, and releases the address when
// the widget is bound to another one. The widget's address and shown fields follow the binding. A destroyed ImageURL stops listening but releases no use,
// so a picture still counted for it stays cached. UI thread only.
class ImageURL : public engine::Component {
 public:
  // Releases the current binding and blanks the widget, then binds it to `address`, served by the
  // ImageManager's iconLoader when `isIcon`, else by its imageLoader. An empty `address` leaves the
  // widget blank and bound to nothing. Without an ImageManager or that loader, one error line and
  // the widget stays blank.
  virtual void SetImage(const std::string& address, bool isIcon);

  // The address bound; empty when unbound.
  const std::string& filePath() const { return filePath_; }
  // True while subscribed to the loader's OnSpriteLoaded, that is, until the picture is shown.
  bool waiting() const { return waiting_; }
  SpriteLoader* loader() const { return loader_.Get(); }
  ui::Picture* myImage() const { return myImage_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CheckLoadedSprite(const std::string& loadedImage, const Sprite& s);
  void StopWaiting();

  ui::Picture* myImage_ = nullptr;
  std::string filePath_;
  bool waiting_ = false;
  engine::WeakRef<SpriteLoader> loader_;
};

}  // namespace vitrina
