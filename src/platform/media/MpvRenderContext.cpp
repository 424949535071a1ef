/*
 * Connects an mpv core's video output to the screen's GL context: construction lets mpv look up
 * its GL functions there, and Render then draws frames into a framebuffer the caller names.
 */
#include "platform/media/MpvRenderContext.h"

#include <mpv/render_gl.h>

#include <stdexcept>
#include <string>

#include "platform/media/GlContext.h"

namespace vitrina::media {

namespace {

// mpv passes back the pointer given beside this function in the init parameters, which is how a
// plain function reaches the GlContext.
void* ProcAddress(void* context, const char* name) { return static_cast<GlContext*>(context)->ProcAddress(name); }

}  // namespace

MpvRenderContext::MpvRenderContext(mpv_handle* core, GlContext& gl) : gl_(gl) {
  mpv_opengl_init_params init{&ProcAddress, &gl_};
  char api[] = MPV_RENDER_API_TYPE_OPENGL;
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, api},
      {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  const int status = mpv_render_context_create(&context_, core, params);
  if (status < 0) {
    context_ = nullptr;
    throw std::runtime_error(std::string("mpv: no render context: ") + mpv_error_string(status));
  }
}

MpvRenderContext::~MpvRenderContext() {
  if (context_ == nullptr) return;
  gl_.MakeCurrent();
  // Clearing the callback before the free keeps mpv from calling its receiver during teardown.
  mpv_render_context_set_update_callback(context_, nullptr, nullptr);
  mpv_render_context_free(context_);
}

void MpvRenderContext::Render(unsigned fbo, int width, int height) {
  mpv_opengl_fbo target{static_cast<int>(fbo), width, height, 0};
  int flip_y = 0;
  // mpv waits for the frame's target time by default, which would hold up the UI thread.
  int block = 0;
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_OPENGL_FBO, &target},
      {MPV_RENDER_PARAM_FLIP_Y, &flip_y},
      {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  mpv_render_context_render(context_, params);
}

}  // namespace vitrina::media
