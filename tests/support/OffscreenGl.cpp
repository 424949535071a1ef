/*
 * Creates a hidden 64 by 64 SDL window with an OpenGL ES 3.0 context and reads framebuffers back
 * through it. GL functions are looked up through SDL at run time, so they are used only once the
 * constructor has made the context.
 */
#include "support/OffscreenGl.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <stdexcept>

namespace vitrina::testing {

std::shared_ptr<OffscreenGl> OffscreenGl::Shared() {
  // The heap-allocated shared_ptr is never deleted, so its reference keeps the context alive after
  // callers drop theirs.
  static auto* shared = new std::shared_ptr<OffscreenGl>(std::make_shared<OffscreenGl>());
  return *shared;
}

OffscreenGl::OffscreenGl() {
  // The final 0 keeps a video driver that the environment already names.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
  // SDL applies these attributes to contexts created afterwards, so they are set before the window
  // and context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  window_ = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(std::string("SDL GL context: ") + SDL_GetError());
  }
}

OffscreenGl::~OffscreenGl() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
}

void* OffscreenGl::ProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

bool OffscreenGl::MakeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

std::vector<std::uint8_t> OffscreenGl::ReadPixels(unsigned fbo, int width, int height) {
  MakeCurrent();
  auto bind = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(ProcAddress("glBindFramebuffer"));
  auto read = reinterpret_cast<PFNGLREADPIXELSPROC>(ProcAddress("glReadPixels"));
  // Four bytes per pixel: 64 by 64 needs 16384. Such rows are multiples of four bytes, so GL's
  // default pack alignment adds no padding.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  bind(GL_FRAMEBUFFER, fbo);
  read(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  bind(GL_FRAMEBUFFER, 0);
  return pixels;
}

}  // namespace vitrina::testing
