#pragma once

#include <string>

namespace vitrina::engine {

// Reads back the last frame drawn and writes it as a PNG file. Implemented by the renderer and
// registered as the runtime service of this interface type:
//   runtime.SetService<engine::FrameCapture>(capture);
// A run without a renderer has none, and the callers say so. UI thread only.
class FrameCapture {
 public:
  virtual ~FrameCapture() = default;
  // Writes the frame to `path`. On failure returns false and sets `error` to one line naming
  // what went wrong (no frame drawn yet, the file cannot be written...).
  virtual bool WritePng(const std::string& path, std::string& error) = 0;
};

}  // namespace vitrina::engine
