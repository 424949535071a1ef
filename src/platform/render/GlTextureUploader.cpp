/*
 * Turns RGBA pixels or BC1 blocks into GL textures held by shared ui::Texture objects, and frees
 * the GL names when those objects let go. Both uploads check the byte count, drain old GL errors,
 * fill a new texture and ask GL whether it was accepted before Make counts it. The counts, the
 * queue of names and the context flag live in a Shared block that the release callbacks also hold,
 * so a callback can run after the uploader is gone. Names released on another thread wait in the
 * queue for ReleasePending.
 */
#include "platform/render/GlTextureUploader.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "platform/render/Bc1.h"
#include "platform/render/GlContext.h"

namespace vitrina::render {

namespace {

// A new texture name, bound, with its sampling set.
unsigned NewTexture() {
  // Leaves the texture bound, which the upload calls rely on. The default minifying filter expects
  // mipmaps, and ES 2 samples sizes that are not powers of two only with clamped edges.
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return name;
}

bool Uploaded(unsigned name, std::string& error) {
  // Reads the first error since the caller's drain loop; on failure the name is deleted here, so
  // the caller just returns null.
  const GLenum code = glGetError();
  if (code == GL_NO_ERROR) return true;
  GLuint n = name;
  glDeleteTextures(1, &n);
  error = "the GPU refused the texture (GL error " + std::to_string(code) + ")";
  return false;
}

// True when every pixel of the RGBA bytes has full alpha.
bool Opaque(std::span<const std::uint8_t> rgba) {
  for (std::size_t i = 3; i < rgba.size(); i += 4) {
    if (rgba[i] != 255) return false;
  }
  return true;
}

}  // namespace

GlTextureUploader::GlTextureUploader(const GlContext& context, bool allowCompressed)
    : compressed_(allowCompressed && (context.HasExtension("GL_EXT_texture_compression_s3tc") ||
                                      context.HasExtension("GL_EXT_texture_compression_dxt1"))) {
  // The constructing thread counts as the UI thread from here on, so construct where the context
  // is current.
  shared_->uiThread = std::this_thread::get_id();
}

GlTextureUploader::~GlTextureUploader() {
  // Queued names go while the context still exists; after the flag is cleared, callbacks only
  // adjust the counts.
  ReleasePending();
  std::lock_guard lock(shared_->mutex);
  shared_->contextAlive = false;
}

std::shared_ptr<const ui::Texture> GlTextureUploader::UploadRgba8(int width, int height, std::span<const std::uint8_t> pixels,
                                                                  std::string& error) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height * 4) {
    error = "an RGBA picture of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
            std::to_string(static_cast<long long>(width) * height * 4) + " bytes, not " + std::to_string(pixels.size());
    return nullptr;
  }
  // GL keeps errors until they are read, so one left by earlier code would be blamed on this
  // upload.
  while (glGetError() != GL_NO_ERROR) {
  }
  const unsigned name = NewTexture();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (!Uploaded(name, error)) return nullptr;
  return Make(ui::PixelFormat::Rgba8, width, height, name, pixels.size(), Opaque(pixels));
}

std::shared_ptr<const ui::Texture> GlTextureUploader::UploadBc1(int width, int height, std::span<const std::uint8_t> blocks,
                                                                std::string& error) {
  if (width <= 0 || height <= 0 || blocks.size() != Bc1ByteSize(width, height)) {
    error = "a BC1 picture of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
            std::to_string(width > 0 && height > 0 ? Bc1ByteSize(width, height) : 0) + " bytes, not " + std::to_string(blocks.size());
    return nullptr;
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  const unsigned name = NewTexture();
  // Counts what is handed to GL: an 8x8 picture is 32 bytes as BC1 blocks but 256 once decoded to
  // RGBA.
  std::size_t bytes = blocks.size();
  bool opaque = true;  // the compressed format has no alpha
  if (compressed_) {
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, width, height, 0, static_cast<GLsizei>(blocks.size()),
                           blocks.data());
  } else {
    const std::vector<std::uint8_t> rgba = DecodeBc1(width, height, blocks);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    bytes = rgba.size();
    opaque = Opaque(rgba);
  }
  if (!Uploaded(name, error)) return nullptr;
  return Make(ui::PixelFormat::Bc1, width, height, name, bytes, opaque);
}

std::shared_ptr<const ui::Texture> GlTextureUploader::Make(ui::PixelFormat format, int width, int height, unsigned name,
                                                           std::size_t bytes, bool opaque) {
  {
    std::lock_guard lock(shared_->mutex);
    ++shared_->live;
    shared_->bytes += bytes;
  }
  // The callback captures the Shared block and not `this`, and subtracts the same byte count that
  // was added above.
  return std::make_shared<const ui::Texture>(format, width, height, name, bytes, [shared = shared_, bytes](unsigned glName) {
    std::lock_guard lock(shared->mutex);
    --shared->live;
    shared->bytes -= bytes;
    if (!shared->contextAlive) return;
    // GL calls need the thread that has the context, so other threads just queue the name.
    if (std::this_thread::get_id() == shared->uiThread) {
      GLuint n = glName;
      glDeleteTextures(1, &n);
    } else {
      shared->pending.push_back(glName);
    }
  }, opaque);
}

void GlTextureUploader::ReleasePending() {
  // Swapping the queue out keeps the lock short: the GL call runs without it.
  std::vector<unsigned> names;
  {
    std::lock_guard lock(shared_->mutex);
    names.swap(shared_->pending);
  }
  if (!names.empty()) glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
}

std::size_t GlTextureUploader::liveTextures() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->live;
}

std::size_t GlTextureUploader::liveBytes() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->bytes;
}

}  // namespace vitrina::render
