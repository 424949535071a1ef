#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ui/TextureUploader.h"

namespace vitrina::render {

class GlContext;

// The GL implementation of ui::TextureUploader, on the current context. Textures it made release
// their GL names through it (see ui::Texture); ReleasePending deletes those let go on other threads.
// Destroy it before the context; textures that outlive it then release nothing.
class GlTextureUploader : public ui::TextureUploader {
 public:
  // `allowCompressed` false forces BC1 pictures to be decoded to RGBA8 even where the context
  // has S3TC.
  GlTextureUploader(const GlContext& context, bool allowCompressed = true);
  ~GlTextureUploader() override;

  std::shared_ptr<const ui::Texture> UploadRgba8(int width, int height, std::span<const std::uint8_t> pixels,
                                                 std::string& error) override;
  std::shared_ptr<const ui::Texture> UploadBc1(int width, int height, std::span<const std::uint8_t> blocks,
                                               std::string& error) override;

  bool compressedUploads() const { return compressed_; }
  // UI thread: deletes the GL names of textures whose last owner was on another thread.
  void ReleasePending();
  // Textures alive now, and their bytes.
  std::size_t liveTextures() const;
  std::size_t liveBytes() const;

 private:
  struct Shared {
    std::mutex mutex;
    std::thread::id uiThread;
    bool contextAlive = true;
    std::vector<unsigned> pending;
    std::size_t live = 0;
    std::size_t bytes = 0;
  };
  std::shared_ptr<const ui::Texture> Make(ui::PixelFormat format, int width, int height, unsigned name, std::size_t bytes,
                                          bool opaque);

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  bool compressed_ = false;
};

}  // namespace vitrina::render
