#pragma once

namespace vitrina::media {

// The OpenGL ES context the screen is drawn with, as the video player needs it: its functions by
// name, and making it current. Registered by whoever owns the context as the runtime service
// media::GlContext. UI thread only.
class GlContext {
 public:
  virtual ~GlContext() = default;

  // The address of the GL function `name`, or null when the context has none.
  virtual void* ProcAddress(const char* name) = 0;
  // Makes the context current on the calling thread. False, with a log line, when it cannot be.
  virtual bool MakeCurrent() = 0;
};

}  // namespace vitrina::media
