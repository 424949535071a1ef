#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FrameCapture.h"
#include "platform/engine/Runtime.h"
#include "platform/render/QuadBatch.h"
#include "platform/ui/TextLayout.h"

namespace vitrina::engine {
class Element;
}
namespace vitrina::ui {
class TextInput;
}

namespace vitrina::render {

class FontLibrary;
class GlContext;
class GlTextureUploader;
class GlyphAtlas;
class ShaderProgram;
class SdlInput;
class TextLayoutCache;

// Draws the runtime's screen with OpenGL ES, as the last step of every frame (FramePhase::Draw),
// into a frame buffer of the logical screen's size (ScreenSettings width x height), which a
// window then shows scaled to fit, its aspect ratio kept. Also reads SDL's input into the
// runtime's (see SdlInput), applies the screen settings (orientation, full screen, sleep) and
// captures frames as PNG.
//
// Drawing: roots in order, each element after its parent and before its later siblings; an
// element inactive, destroyed or of opacity 0 is left out with its subtree; opacity multiplies
// down the tree; an enabled RectMask clips what lies under its element (not the element's own
// graphic) to the element's rectangle: by scissor when the rectangle is upright on the screen, by
// scissor and stencil when it is turned (rotated, or under a rotated parent). An element's graphics, in this order: ColorRect,
// Picture, Text, RichText, Slider, TextInput, Spinner; a Selectable on the element tints its
// ColorRect and Picture by state. Text layouts are kept per label from frame to frame and made
// again only when their inputs change (TextLayoutCache).
//
// Drawing on change: every frame records its quads (QuadBatch) and compares them with those of
// the frame drawn last; a frame whose record is the same (same quads, colours, scissors, masks,
// textures and texture stamps, same frame size) submits nothing to GL and swaps nothing. One that
// differs is drawn again only inside the area where the records differ, into the kept frame
// buffer, and then shown. So whatever changes the picture goes through the record and cannot be
// missed: a pressed tint, a text, an element moved, shown or hidden, a picture set, a texture
// drawn again in place (it calls ui::Texture::MarkChanged, which changes its stamp: a video
// frame). What depends on time alone is drawn from the frame's time and asks the frame loop's
// pacer for the frame at which it next changes (the spinner's next dot, the caret's next blink).
// A window that is exposed, resized or restored is shown again from the kept frame buffer; a
// screenshot reads the kept frame buffer, which always holds the current picture. A frame that
// draws asks the pacer for the next frame. With Options::finishFrames, a frame that draws waits
// for the GPU to finish before it ends, so a step's time includes its GL work.
//
// A new kind of graphic must go through the batch (QuadBatch::Add) or mark what it draws into
// changed (a texture's MarkChanged); anything drawn outside the batch would be missed.
//
// Install registers the runtime services render::Renderer, engine::FrameCapture,
// ui::TextureUploader and ui::FontMetrics, all released with the runtime's services. UI thread only.
class Renderer : public engine::FrameCapture {
 public:
  struct Options {
    bool headless = false;
    std::string fontPath;           // empty: FontLibrary::kDefaultFontPath
    bool compressedTextures = true;  // false: BC1 pictures are decoded on upload
    std::string fragmentShader;     // empty: the built-in one (tests give a broken one)
    bool keepTextLayouts = true;     // false: every label is laid out again in every frame
    bool finishFrames = false;       // true: a frame that draws waits for the GPU (glFinish) before it ends
  };

  // Null with `error` set (one line naming what is missing: the GL context, the font, the shader)
  // when the renderer cannot start; the runtime then has none of the services.
  static std::shared_ptr<Renderer> Install(engine::Runtime& runtime, const Options& options, std::string& error);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the screen as it is now (the frame loop calls it last in every frame), if it changed.
  void DrawFrame();
  // Forgets the frame drawn last: the next frame is drawn again in full, changed or not.
  void Invalidate();
  bool WritePng(const std::string& path, std::string& error) override;
  // The last frame drawn, rows from the bottom up, width() * height() * 4 bytes.
  std::vector<std::uint8_t> ReadPixels();
  // One pixel of the last frame drawn, in screen pixels from the lower left.
  std::array<std::uint8_t, 4> PixelAt(int x, int y);
  int width() const { return width_; }
  int height() const { return height_; }
  // Frames that submitted a picture (see Drawing on change).
  long long framesDrawn() const { return framesDrawn_; }
  // The draw calls, texture binds and quads of the last frame drawn, and the area it drew.
  const QuadBatch::Counters& lastFrame() const { return lastFrame_; }
  const Scissor& lastArea() const { return lastArea_; }

  // True once the user has closed the window; the app should end.
  bool quitRequested() const;
  // Maps a point of the window (pixels from its top left, as SDL reports them) to screen pixels
  // (from the lower left), through the scaling that fits the screen into the window.
  engine::Vec2 WindowToScreen(float x, float y) const;

  GlContext& context() { return *context_; }
  const GlContext& context() const { return *context_; }
  GlTextureUploader& textures() { return *textures_; }
  FontLibrary& fonts() { return *fonts_; }

 private:
  explicit Renderer(engine::Runtime& runtime);

  void ApplyScreenSettings();
  void EnsureFrameBuffer();
  // `stencilLevel`: the level of the stencil masks of rotated RectMasks the element lies under.
  void DrawElement(const engine::Element& element, const engine::Transform2D& canvasToTarget, float opacity, const Scissor& clip,
                   int stencilLevel);
  void DrawGraphics(const engine::Element& element, const engine::Transform2D& toTarget, float opacity, const Scissor& clip);
  // `label` names the text's owner for the layout cache (see TextLayoutCache).
  void DrawText(const void* label, const std::string& text, float fontSize, const engine::Transform2D& toTarget, engine::Rect box,
                engine::Color color, const ui::TextLayoutOptions& layout, const std::function<engine::Color(int)>& colorOf = {});
  void DrawTextInput(const ui::TextInput& input, const engine::Transform2D& toTarget, engine::Rect box, float opacity,
                     const Scissor& clip);
  void Fill(const engine::Transform2D& toTarget, engine::Rect local, engine::Color color);
  void Present();

  engine::Runtime& runtime_;
  std::unique_ptr<GlContext> context_;
  std::unique_ptr<ShaderProgram> shader_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<GlTextureUploader> textures_;
  std::unique_ptr<GlyphAtlas> glyphs_;
  std::unique_ptr<TextLayoutCache> layouts_;  // null when layouts are not kept
  std::unique_ptr<QuadBatch> batch_;
  std::unique_ptr<QuadBatch> presentBatch_;  // the frame shown in the window
  std::unique_ptr<SdlInput> input_;
  std::vector<engine::Runtime::SystemId> systems_;
  unsigned white_ = 0;
  unsigned frameBuffer_ = 0;
  unsigned frameTexture_ = 0;
  unsigned frameStencil_ = 0;
  int width_ = 0;
  int height_ = 0;
  long long framesDrawn_ = 0;
  QuadBatch::Counters lastFrame_;
  Scissor lastArea_;
  bool finishFrames_ = false;
  // The last screen settings applied to the window.
  bool fullScreen_ = false;
  int sleepTimeout_ = 0;
  bool settingsApplied_ = false;
};

}  // namespace vitrina::render
