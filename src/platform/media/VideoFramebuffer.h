#pragma once

#include <memory>

#include "platform/media/GlFunctions.h"
#include "platform/ui/Texture.h"

namespace vitrina::media {

// An RGBA texture with a framebuffer object drawing into it: where the video player renders its
// frames and what the player area's picture shows. Row 0 of the texture is the picture's top.
// The texture is shared as a ui::Texture, freed when its last owner (this, or a picture still
// showing it after a resize) lets go. Made, resized and freed with the screen's GL context
// current; UI thread only.
class VideoFramebuffer {
 public:
  explicit VideoFramebuffer(const GlFunctions& gl) : gl_(gl) {}
  // Frees the GL objects; the context must be current.
  ~VideoFramebuffer();
  VideoFramebuffer(const VideoFramebuffer&) = delete;
  VideoFramebuffer& operator=(const VideoFramebuffer&) = delete;

  // Makes the objects at `width` × `height` (at least 1 × 1) when the size differs from the
  // current one; the texture is then a new object, so texture() returns a new value. False when
  // the driver refuses the framebuffer.
  bool Resize(int width, int height);

  int width() const { return texture_ ? texture_->width() : 0; }
  int height() const { return texture_ ? texture_->height() : 0; }
  GLuint framebuffer() const { return framebuffer_; }
  GLuint glTexture() const { return texture_ ? texture_->glName() : 0; }
  // The texture as a picture widget holds it; null before the first Resize.
  const std::shared_ptr<ui::Texture>& texture() const { return texture_; }

 private:
  void Free();

  const GlFunctions& gl_;
  GLuint framebuffer_ = 0;
  std::shared_ptr<ui::Texture> texture_;
};

}  // namespace vitrina::media
