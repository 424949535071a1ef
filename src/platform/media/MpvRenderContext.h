#pragma once

#include <mpv/render.h>

namespace vitrina::media {

class GlContext;

// Owns mpv's render context for one core, drawing with the OpenGL backend into the screen's GL
// context. Made and freed with that context current (the destructor makes it current), before
// the core's MpvHandle is destroyed. UI thread only.
class MpvRenderContext {
 public:
  // Throws std::runtime_error when mpv refuses the context.
  MpvRenderContext(mpv_handle* core, GlContext& gl);
  ~MpvRenderContext();
  MpvRenderContext(const MpvRenderContext&) = delete;
  MpvRenderContext& operator=(const MpvRenderContext&) = delete;

  mpv_render_context* get() const { return context_; }

  // Renders the current frame into framebuffer `fbo` of `width` × `height`, row 0 at the top,
  // without waiting for the frame's display time. The GL context must be current.
  void Render(unsigned fbo, int width, int height);

 private:
  GlContext& gl_;
  mpv_render_context* context_ = nullptr;
};

}  // namespace vitrina::media
