/*
 * Keeps a texture and the framebuffer drawing into it at one size. Resize returns early when the
 * size is unchanged; otherwise it frees the old pair, builds a new one and restores the bindings
 * it changed.
 */
#include "platform/media/VideoFramebuffer.h"

#include <algorithm>

namespace vitrina::media {

VideoFramebuffer::~VideoFramebuffer() { Free(); }

void VideoFramebuffer::Free() {
  if (framebuffer_ != 0) gl_.DeleteFramebuffers(1, &framebuffer_);
  framebuffer_ = 0;
  texture_.reset();
}

bool VideoFramebuffer::Resize(int width, int height) {
  // A 0 x 0 request becomes 1 x 1, and the comparison below uses the raised size.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (texture_ && texture_->width() == width && texture_->height() == height) return true;
  Free();

  GLint previous_framebuffer = 0;
  GLint previous_texture = 0;
  // Saved because other drawing in this context may rely on its own bindings.
  gl_.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_framebuffer);
  gl_.GetIntegerv(GL_TEXTURE_BINDING_2D, &previous_texture);

  GLuint name = 0;
  gl_.GenTextures(1, &name);
  texture_ = std::make_shared<ui::Texture>(ui::PixelFormat::Rgba8, width, height, name,
                                           static_cast<std::size_t>(width) * height * 4,
                                           [remove = gl_.DeleteTextures](unsigned glName) { remove(1, &glName); });
  gl_.BindTexture(GL_TEXTURE_2D, name);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl_.GenFramebuffers(1, &framebuffer_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
  const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  gl_.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_framebuffer));
  gl_.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous_texture));
  // After a refusal both objects are gone, so the next Resize builds again even at the same size.
  if (!complete) Free();
  return complete;
}

}  // namespace vitrina::media
