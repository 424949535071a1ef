#pragma once

#include <SDL.h>

#include "platform/media/GlContext.h"

namespace vitrina::media {

// The screen's GL context as SDL made it (the renderer's window and context), for the video
// player. UI thread only.
class SdlGlContext : public GlContext {
 public:
  SdlGlContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
  // The context current on the calling thread, and its window; null members when there is none.
  static SdlGlContext Current() { return SdlGlContext(SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext()); }

  void* ProcAddress(const char* name) override { return SDL_GL_GetProcAddress(name); }
  bool MakeCurrent() override;

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
};

}  // namespace vitrina::media
