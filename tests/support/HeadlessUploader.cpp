/*
 * Creates a 64 by 64 headless GL context and registers a texture uploader built on it as a runtime
 * service.
 */
#include "support/HeadlessUploader.h"

#include "platform/render/GlTextureUploader.h"

namespace vitrina::testing {

void HeadlessUploader::Attach(engine::Runtime& runtime) {
  context_ = render::GlContext::Create({.headless = true, .width = 64, .height = 64}, error_);
  if (!context_) return;
  runtime.SetService<ui::TextureUploader>(std::make_shared<render::GlTextureUploader>(*context_));
}

}  // namespace vitrina::testing
