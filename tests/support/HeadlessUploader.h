#pragma once

#include <memory>
#include <string>

#include "platform/engine/Runtime.h"
#include "platform/render/GlContext.h"

namespace vitrina::testing {

// A headless GL context whose texture uploader is the runtime's ui::TextureUploader, so pictures
// become real GPU textures. Declare it before the runtime: the runtime releases the uploader and
// the textures first, then the context goes.
class HeadlessUploader {
 public:
  // Registers the uploader on `runtime`; `error` says why when there is no context (ok() false).
  void Attach(engine::Runtime& runtime);
  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }

 private:
  std::unique_ptr<render::GlContext> context_;
  std::string error_;
};

}  // namespace vitrina::testing
