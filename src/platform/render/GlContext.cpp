#include "platform/render/GlContext.h"

#include <EGL/egl.h>
#include <dlfcn.h>
#include <link.h>
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <sstream>

namespace vitrina::render {

namespace {

// Keeps every shared library loaded now (the GL driver and what it brought in) loaded for the rest
// of the process. NOTE: the driver keeps a few allocations until the process ends; once unloaded,
// they would have no library name, and LeakSanitizer could not tell them from ours.
void PinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) -> int {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace

std::unique_ptr<GlContext> GlContext::Create(const Options& options, std::string& error) {
  // The GLES entry points are linked directly, so the context must come from EGL on X11 too.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  // The process's signals are the app's (os::StopSignals): SDL would turn SIGINT and SIGTERM into
  // a quit event, an end like a closed window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (options.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no GL context: the video driver cannot start: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<GlContext> context(new GlContext());
  context->headless_ = options.headless;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  int width = options.width;
  int height = options.height;
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (!options.headless) {
    flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The logical screen scaled down to fit the desktop, its aspect ratio kept.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      const double fit = std::min({1.0, 0.9 * usable.w / width, 0.9 * usable.h / height});
      width = std::max(1, static_cast<int>(width * fit));
      height = std::max(1, static_cast<int>(height * fit));
    }
  }
  context->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (context->window_ == nullptr) {
    error = std::string("no GL context: the window cannot be made: ") + SDL_GetError();
    return nullptr;
  }
  context->context_ = SDL_GL_CreateContext(context->window_);
  if (context->context_ == nullptr) {
    error = std::string("no GL context: OpenGL ES 2 is not available: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(context->window_, context->context_);
  if (!options.headless) SDL_GL_SetSwapInterval(1);
  PinLoadedLibraries();
  return context;
}

GlContext::~GlContext() {
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last SDL user out releases what SDL keeps besides its subsystems (its D-Bus connection).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void GlContext::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

std::string GlContext::RendererName() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* egl = eglQueryString(eglGetCurrentDisplay(), EGL_VERSION);
  return std::string(name != nullptr ? name : "unknown") + ", EGL " + (egl != nullptr ? egl : "unknown");
}

bool GlContext::HasExtension(const std::string& name) const {
  const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (all == nullptr) return false;
  std::istringstream words(all);
  std::string word;
  while (words >> word) {
    if (word == name) return true;
  }
  return false;
}

void GlContext::SetFullScreen(bool fullScreen) {
  if (!headless_) SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GlContext::Present() {
  if (!headless_) SDL_GL_SwapWindow(window_);
}

}  // namespace vitrina::render
