#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace vitrina::render {

// The one GL context of the process and the SDL window it belongs to: OpenGL ES 2 (or later)
// through EGL. Headless, the window is SDL's `offscreen` driver's (no display, no X server); else a
// real, resizable window. The video subsystem is brought up here and shut down with the context.
// UI thread only; at most one at a time.
class GlContext {
 public:
  struct Options {
    bool headless = false;
    int width = 1080;   // the window's first size in pixels (a real window is fitted to the display)
    int height = 1920;
    bool fullScreen = false;
    std::string title = "Vitrina";
  };

  // Null with `error` set (one line naming what is missing) when no context can be made.
  static std::unique_ptr<GlContext> Create(const Options& options, std::string& error);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  SDL_Window* window() const { return window_; }
  bool headless() const { return headless_; }
  // The drawable size of the window in pixels.
  void DrawableSize(int& width, int& height) const;
  // The renderer string of the driver, for example "llvmpipe (LLVM 15.0.6, 256 bits)".
  std::string RendererName() const;
  bool HasExtension(const std::string& name) const;
  void SetFullScreen(bool fullScreen);
  // Shows the frame drawn into the window's framebuffer (waits for vsync where the window has it).
  void Present();

 private:
  GlContext() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool headless_ = false;
};

}  // namespace vitrina::render
