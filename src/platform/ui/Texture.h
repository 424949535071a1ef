#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace vitrina::ui {

enum class PixelFormat {
  Rgba8,  // 4 bytes a pixel, rows from the top down, as picture files store them
  Bc1,    // DXT1 blocks of 4x4 pixels, 8 bytes a block, block rows from the top down
};

// A picture on the GPU, as a picture widget holds it: made by a TextureUploader (a runtime service
// the renderer provides), shared by its owners and freed when the last of them lets go.
//
// `byteSize` is what the texture keeps in GPU memory: width * height * 4 for RGBA8, the blocks'
// bytes for BC1 uploaded compressed, and the decoded RGBA bytes for BC1 that the GPU could not take
// compressed (its format stays Bc1: the format the picture was made in).
// The GL name is released through the renderer: at once when the last owner lets go on the UI
// thread, and at the renderer's next frame when that happens on another thread; after the renderer
// has gone, nothing is released (its context took the texture with it). Create and draw on the UI
// thread only.
class Texture {
 public:
  using Release = std::function<void(unsigned glName)>;

  // `opaque`: every pixel has full alpha (what a picture on top of others may hide).
  Texture(PixelFormat format, int width, int height, unsigned glName, std::size_t byteSize, Release release, bool opaque = false)
      : format_(format),
        width_(width),
        height_(height),
        glName_(glName),
        byteSize_(byteSize),
        release_(std::move(release)),
        opaque_(opaque),
        stamp_(NextStamp()) {}
  ~Texture() {
    if (release_) release_(glName_);
  }
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  PixelFormat format() const { return format_; }
  int width() const { return width_; }
  int height() const { return height_; }
  unsigned glName() const { return glName_; }
  std::size_t byteSize() const { return byteSize_; }
  bool opaque() const { return opaque_; }
  // A number no other texture had, and that changes whenever the pixels are drawn again in place
  // (MarkChanged): a frame drawn with this texture looks the same only while its stamp is the same.
  std::uint64_t stamp() const { return stamp_; }
  // UI thread: the texture's pixels were drawn again (a video frame rendered into it).
  void MarkChanged() { stamp_ = NextStamp(); }
  // True when the GPU holds the BC1 blocks themselves.
  bool compressed() const { return format_ == PixelFormat::Bc1 && byteSize_ < static_cast<std::size_t>(width_) * height_ * 4; }

 private:
  PixelFormat format_;
  int width_;
  int height_;
  unsigned glName_;
  std::size_t byteSize_;
  static std::uint64_t NextStamp() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
  }

  Release release_;
  bool opaque_;
  std::uint64_t stamp_;
};

}  // namespace vitrina::ui
