#pragma once

#include <GLES2/gl2.h>

namespace vitrina::media {

class GlContext;

// The few GL ES 2 functions the video player uses, looked up through the screen's context, so the
// player draws into that context whatever library provides it. UI thread only, with the context
// current.
struct GlFunctions {
  PFNGLGENTEXTURESPROC GenTextures = nullptr;
  PFNGLDELETETEXTURESPROC DeleteTextures = nullptr;
  PFNGLBINDTEXTUREPROC BindTexture = nullptr;
  PFNGLTEXIMAGE2DPROC TexImage2D = nullptr;
  PFNGLTEXPARAMETERIPROC TexParameteri = nullptr;
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLGETINTEGERVPROC GetIntegerv = nullptr;

  // Looks every function up; false when one is missing.
  bool Load(GlContext& context);
};

}  // namespace vitrina::media
