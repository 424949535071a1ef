#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/GlContext.h"

namespace vitrina::testing {

// A headless OpenGL ES 3 context on SDL's offscreen driver (no display), for drawing tests and
// benchmarks. Throws std::runtime_error when SDL cannot make one.
class OffscreenGl : public media::GlContext {
 public:
  // One context for the whole test program, never destroyed: unloading the GL driver at the
  // end of a context loses what the driver allocated to LeakSanitizer's eyes (it then reports
  // leaks in a module it can no longer name), while a driver still loaded at exit holds it.
  static std::shared_ptr<OffscreenGl> Shared();

  OffscreenGl();
  ~OffscreenGl() override;
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  void* ProcAddress(const char* name) override;
  bool MakeCurrent() override;

  // The RGBA pixels of framebuffer `fbo` (width × height), row 0 at the top of the picture
  // as the player draws it (first row read).
  std::vector<std::uint8_t> ReadPixels(unsigned fbo, int width, int height);

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace vitrina::testing
