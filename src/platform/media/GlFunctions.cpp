/*
 * Fills a table of GL function pointers by asking the context for each by name.
 */
#include "platform/media/GlFunctions.h"

#include "platform/media/GlContext.h"

namespace vitrina::media {

namespace {

// F is deduced from the member passed in, so the address is cast to that member's own pointer
// type.
template <typename F>
bool Find(GlContext& context, const char* name, F& function) {
  function = reinterpret_cast<F>(context.ProcAddress(name));
  return function != nullptr;
}

}  // namespace

bool GlFunctions::Load(GlContext& context) {
  // The chain stops at the first missing name and leaves later members unset, so the table is
  // complete only after true.
  return Find(context, "glGenTextures", GenTextures) && Find(context, "glDeleteTextures", DeleteTextures) &&
         Find(context, "glBindTexture", BindTexture) && Find(context, "glTexImage2D", TexImage2D) &&
         Find(context, "glTexParameteri", TexParameteri) && Find(context, "glGenFramebuffers", GenFramebuffers) &&
         Find(context, "glDeleteFramebuffers", DeleteFramebuffers) &&
         Find(context, "glBindFramebuffer", BindFramebuffer) &&
         Find(context, "glFramebufferTexture2D", FramebufferTexture2D) &&
         Find(context, "glCheckFramebufferStatus", CheckFramebufferStatus) &&
         Find(context, "glGetIntegerv", GetIntegerv);
}

}  // namespace vitrina::media
