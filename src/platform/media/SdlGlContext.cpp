/*
 * Makes the stored SDL context current on its window, and logs an error when there is none or SDL
 * refuses.
 */
#include "platform/media/SdlGlContext.h"

#include <string>

#include "platform/engine/Log.h"

namespace vitrina::media {

bool SdlGlContext::MakeCurrent() {
  // Already current, so no switch is made.
  if (window_ != nullptr && context_ != nullptr && SDL_GL_GetCurrentContext() == context_) return true;
  if (window_ != nullptr && context_ != nullptr && SDL_GL_MakeCurrent(window_, context_) == 0) return true;
  engine::Log::Error(std::string("GL context: cannot be made current: ") +
                     (context_ == nullptr ? "there is none" : SDL_GetError()));
  return false;
}

}  // namespace vitrina::media
