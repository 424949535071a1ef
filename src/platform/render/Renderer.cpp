/*
 * Records the whole element tree into a quad batch every frame, but redraws only the area where
 * that record differs from the last one drawn. Drawing goes into an off-screen frame buffer whose
 * texture is then fitted into the window, so unchanged frames cost no drawing and headless runs
 * work the same way. Settings and frame buffer size must be settled before recording, because the
 * batch is given the target's size. The tree walk passes transform, opacity, scissor and stencil
 * level down to the children. The pixel readers use the same frame buffer and draw a first frame
 * if there is none.
 */
#include "platform/render/Renderer.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/engine/Element.h"
#include "platform/engine/Log.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlTextureUploader.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/SdlInput.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/TextLayoutCache.h"
#include "platform/ui/Camera.h"
#include "platform/ui/ColorRect.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Spinner.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toggle.h"

namespace vitrina::render {

namespace {

using Affine = engine::Transform2D;

// Square root of the area factor, so an uneven scale gives the geometric mean: 2 by 8 gives 4. The
// absolute value keeps a mirroring transform, whose determinant is negative, from yielding NaN.
float ScaleOf(const Affine& m) { return std::sqrt(std::abs(m.Determinant())); }

// The order, counter-clockwise from the lower left, is the one QuadBatch::Add pairs with its uv
// corners.
std::array<engine::Vec2, 4> Corners(const Affine& m, engine::Rect r) {
  return {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x, r.y + r.height})};
}

engine::Color Times(engine::Color x, engine::Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// Changes alpha only; red, green and blue are not premultiplied.
engine::Color Faded(engine::Color x, float opacity) { return {x.r, x.g, x.b, x.a * opacity}; }

// The first enabled component of the type, in the order GetComponents gives them, or null. A
// disabled one does not block a later enabled one.
template <typename T>
const T* Enabled(const engine::Element& e) {
  for (const T* c : e.GetComponents<T>()) {
    if (c->enabled()) return c;
  }
  return nullptr;
}

// True when the quad's sides run along the screen's axes (a scissor then clips to it exactly).
bool Upright(const std::array<engine::Vec2, 4>& c) {
  // Absorbs float rounding in the transforms. Two adjacent sides are enough to test, since an
  // affine map turns a rectangle into a parallelogram; `quarter` accepts turns of 90 and 270
  // degrees.
  constexpr float kSlack = 0.01f;
  const bool straight = std::abs(c[0].y - c[1].y) < kSlack && std::abs(c[1].x - c[2].x) < kSlack;
  const bool quarter = std::abs(c[0].x - c[1].x) < kSlack && std::abs(c[1].y - c[2].y) < kSlack;
  return straight || quarter;
}

// The most stencil masks that can lie one inside another (the stencil has 8 bits); deeper ones
// clip to their upright box only.
constexpr int kMaxStencilLevel = 254;

// Cuts `clip` to the upright box around the corners. With a clip of x 10 to 110 and corners from x
// 0 to 60.4, the result starts at 10 and is 50 wide. It is enabled even when empty: a disabled
// scissor would draw everywhere instead of nowhere.
Scissor Intersect(const Scissor& clip, const std::array<engine::Vec2, 4>& corners) {
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const engine::Vec2& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // Rounds the edges, not the size, so two boxes that share an edge meet at the same pixel without
  // a gap or overlap.
  Scissor s{true, static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
  int right = static_cast<int>(std::lround(x1)), top = static_cast<int>(std::lround(y1));
  if (clip.enabled) {
    s.x = std::max(s.x, clip.x);
    s.y = std::max(s.y, clip.y);
    right = std::min(right, clip.x + clip.width);
    top = std::min(top, clip.y + clip.height);
  }
  // Boxes that do not meet give a negative difference, and glScissor rejects negative sizes.
  s.width = std::max(0, right - s.x);
  s.height = std::max(0, top - s.y);
  return s;
}

// The colour a widget on the element multiplies its graphic by.
engine::Color Tint(const engine::Element& e) {
  const ui::Selectable* widget = Enabled<ui::Selectable>(e);
  // White leaves the graphic's colour as it is when multiplied.
  if (widget == nullptr) return {1, 1, 1, 1};
  // The order of these tests sets the precedence: disabled beats held down, which beats a toggle
  // being on.
  if (!widget->IsInteractable()) return widget->disabledColor;
  if (const ui::EventSystem* events = ui::EventSystem::Current(); events != nullptr && events->IsHeldDown(e)) return widget->pressedColor;
  if (const auto* toggle = dynamic_cast<const ui::Toggle*>(widget); toggle != nullptr && toggle->isOn()) return widget->onColor;
  return widget->normalColor;
}

}  // namespace

Renderer::Renderer(engine::Runtime& runtime) : runtime_(runtime) {}

// Builds everything that can fail, in order of dependence: the GL context comes before any GL
// object, the fonts before the atlas and layouts made from them. On failure it returns null with
// `error` set, and the destructor then runs on a half-built renderer, so it has to cope with
// members still null.
std::shared_ptr<Renderer> Renderer::Install(engine::Runtime& runtime, const Options& options, std::string& error) {
  std::shared_ptr<Renderer> renderer(new Renderer(runtime));
  engine::ScreenSettings& settings = runtime.screenSettings();
  GlContext::Options window{options.headless, settings.width, settings.height, settings.fullScreen, "Vitrina"};
  renderer->context_ = GlContext::Create(window, error);
  // Only a windowed request with neither display variable set falls back to headless. Where a
  // display exists, the failure is reported to the caller.
  if (!renderer->context_ && !options.headless && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    engine::Log::Info("No display: drawing headless.");
    window.headless = true;
    renderer->context_ = GlContext::Create(window, error);
  }
  if (!renderer->context_) return nullptr;
  renderer->shader_ = ShaderProgram::Create(error, options.fragmentShader);
  if (!renderer->shader_) {
    error = "no shader: " + error;
    return nullptr;
  }
  renderer->fonts_ = FontLibrary::Open(options.fontPath.empty() ? FontLibrary::kDefaultFontPath : options.fontPath, error);
  if (!renderer->fonts_) return nullptr;
  renderer->textures_ = std::make_unique<GlTextureUploader>(*renderer->context_, options.compressedTextures);
  renderer->glyphs_ = std::make_unique<GlyphAtlas>(*renderer->fonts_);
  // Without this option layouts_ stays null and text is laid out afresh at each use.
  if (options.keepTextLayouts) renderer->layouts_ = std::make_unique<TextLayoutCache>(*renderer->fonts_);
  renderer->batch_ = std::make_unique<QuadBatch>();
  // The window gets a batch of its own: a batch remembers the frame it submitted last, so
  // presenting through batch_ would spoil the comparison in DrawFrame.
  renderer->presentBatch_ = std::make_unique<QuadBatch>();
  renderer->finishFrames_ = options.finishFrames;
  renderer->input_ = std::make_unique<SdlInput>(runtime, *renderer);

  // One white texel lets solid fills go through the same shader and batch as textured quads.
  const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
  glGenTextures(1, &renderer->white_);
  glBindTexture(GL_TEXTURE_2D, renderer->white_);
  // The default minifying filter needs mipmaps; without them this texture would be incomplete and
  // sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());

  // The callbacks hold a plain pointer. A shared one would keep the renderer alive through the
  // very systems its destructor removes.
  Renderer* raw = renderer.get();
  renderer->systems_.push_back(runtime.AddSystem(engine::FramePhase::Input, [raw] { raw->input_->Poll(); }));
  renderer->systems_.push_back(runtime.AddSystem(engine::FramePhase::Draw, [raw] { raw->DrawFrame(); }));
  runtime.SetService(renderer);
  // These pointers share ownership of the renderer while pointing at one of its parts, so whoever
  // holds a service keeps the whole renderer alive with it.
  runtime.SetService(std::shared_ptr<engine::FrameCapture>(renderer, raw));
  runtime.SetService(std::shared_ptr<ui::TextureUploader>(renderer, raw->textures_.get()));
  runtime.SetService(std::shared_ptr<ui::FontMetrics>(renderer, raw->fonts_.get()));
  engine::Log::Info("Drawing with " + renderer->context_->RendererName() + (renderer->context_->headless() ? ", headless" : ", in a window"));
  return renderer;
}

// The systems go first, so that the runtime cannot call into a renderer being taken apart.
Renderer::~Renderer() {
  for (engine::Runtime::SystemId id : systems_) runtime_.RemoveSystem(id);
  // The context is null when Install failed to create it; then there are no GL names to delete.
  if (context_) {
    if (frameBuffer_ != 0) glDeleteFramebuffers(1, &frameBuffer_);
    if (frameTexture_ != 0) glDeleteTextures(1, &frameTexture_);
    if (frameStencil_ != 0) glDeleteRenderbuffers(1, &frameStencil_);
    if (white_ != 0) glDeleteTextures(1, &white_);
  }
  // Users go before what they use: layouts and glyphs before the fonts, and everything that owns
  // GL objects before the context.
  input_.reset();
  presentBatch_.reset();
  batch_.reset();
  layouts_.reset();
  glyphs_.reset();
  textures_.reset();
  shader_.reset();
  fonts_.reset();
  context_.reset();
}

bool Renderer::quitRequested() const { return input_->quitRequested(); }

// Brings context and screen saver in line with the settings. Must run before EnsureFrameBuffer,
// which reads the size corrected here.
void Renderer::ApplyScreenSettings() {
  engine::ScreenSettings& s = runtime_.screenSettings();
  const bool landscape = s.orientation == engine::ScreenOrientation::LandscapeLeft || s.orientation == engine::ScreenOrientation::LandscapeRight;
  const bool portrait = s.orientation == engine::ScreenOrientation::Portrait || s.orientation == engine::ScreenOrientation::PortraitUpsideDown;
  // Writes the swapped size back to the shared settings: landscape with 720 by 1280 becomes 1280
  // by 720. Other orientations leave the size alone.
  if ((landscape && s.width < s.height) || (portrait && s.width > s.height)) std::swap(s.width, s.height);
  // Applied only on a change; settingsApplied_ forces it the first time, when there is no earlier
  // value to compare with.
  if (!settingsApplied_ || s.fullScreen != fullScreen_) context_->SetFullScreen(s.fullScreen);
  if (!settingsApplied_ || s.sleepTimeout != sleepTimeout_) {
    if (s.sleepTimeout == engine::ScreenSettings::kNeverSleep) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }
  fullScreen_ = s.fullScreen;
  sleepTimeout_ = s.sleepTimeout;
  settingsApplied_ = true;
}

// Creates the off-screen target on first use and reallocates its storage when the size changes.
// The GL names are kept across resizes.
void Renderer::EnsureFrameBuffer() {
  const engine::ScreenSettings& s = runtime_.screenSettings();
  // A frame buffer attachment of zero width or height is incomplete.
  const int w = std::max(1, s.width), h = std::max(1, s.height);
  if (frameBuffer_ != 0 && w == width_ && h == height_) return;
  if (frameBuffer_ == 0) glGenFramebuffers(1, &frameBuffer_);
  if (frameTexture_ == 0) glGenTextures(1, &frameTexture_);
  glBindTexture(GL_TEXTURE_2D, frameTexture_);
  // Linear, because Present usually scales this texture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // OpenGL ES 2 samples a texture whose size is not a power of two only with clamped edges and no
  // mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  if (frameStencil_ == 0) glGenRenderbuffers(1, &frameStencil_);
  glBindRenderbuffer(GL_RENDERBUFFER, frameStencil_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTexture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameStencil_);
  // Logged but not fatal: drawing goes on.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    engine::Log::Error("Renderer: the frame buffer with a stencil is incomplete; masks on turned elements will not clip");
  }
  width_ = w;
  height_ = h;
  // The new storage has undefined contents, so nothing drawn earlier may count as still there.
  batch_->Invalidate();
}

// One frame: settle the target, record the tree, then touch the frame buffer only where the record
// changed.
void Renderer::DrawFrame() {
  ApplyScreenSettings();
  textures_->ReleasePending();
  EnsureFrameBuffer();
  batch_->Begin(width_, height_);
  const engine::Screen& screen = runtime_.screen();
  // Later roots are recorded later and so lie on top.
  for (std::size_t i = 0; i < screen.rootCount(); ++i) {
    const engine::Element& root = screen.root(i);
    Affine canvasToScreen;
    if (const ui::Camera* camera = Enabled<ui::Camera>(root)) {
      // Scales first, then moves: with the viewport at (100, 0) and a scale of 2, canvas point
      // (10, 5) lands on (120, 10).
      const engine::Rect v = camera->viewport();
      canvasToScreen = Affine::Translation({v.x, v.y}) * Affine::Scaling(camera->scale());
    }
    DrawElement(root, canvasToScreen, 1, {}, 0);
  }
  if (layouts_) layouts_->EndFrame();
  // A window change alone calls for presenting again; the kept frame texture serves without a
  // redraw.
  bool shown = input_->TakeWindowChanged();
  if (const std::optional<Scissor> area = batch_->ChangedArea()) {
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glViewport(0, 0, width_, height_);
    // glClear obeys the scissor. Without it the clear would wipe the pixels outside `area`, which
    // Submit does not draw again.
    glEnable(GL_SCISSOR_TEST);
    glScissor(area->x, area->y, area->width, area->height);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    // glClear also obeys the stencil write mask, so all bits must be writable or old levels would
    // survive.
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    batch_->Submit(*shader_, *area);
    lastFrame_ = batch_->counters();
    lastArea_ = *area;
    // ReadPixels and PixelAt take zero here to mean that there is no picture yet.
    ++framesDrawn_;
    // What changes in one frame (an animation, a scroll) usually goes on changing.
    runtime_.pacer().NoteMotion();
    shown = true;
  }
  if (shown) Present();
  if (shown && finishFrames_) glFinish();
}

// Makes the next DrawFrame redraw the whole target even if the record is unchanged.
void Renderer::Invalidate() { batch_->Invalidate(); }

// Records an element, then its children over it. `clip` and `stencilLevel` are what the ancestors'
// masks allow.
void Renderer::DrawElement(const engine::Element& element, const Affine& canvasToTarget, float opacity, const Scissor& clip,
                           int stencilLevel) {
  // Leaves out the whole subtree, not just this element.
  if (!element.activeSelf() || element.IsDestroyed()) return;
  // Opacity multiplies down the tree: 0.5 inside 0.5 draws at 0.25.
  opacity *= element.opacity();
  if (opacity <= 0) return;
  const Affine toTarget = canvasToTarget * element.LocalToCanvas();
  // Set on entry because an earlier sibling's subtree may have left its own scissor behind.
  batch_->SetScissor(clip);
  batch_->SetStencilLevel(stencilLevel);
  DrawGraphics(element, toTarget, opacity, clip);
  // A mask clips the children only; the element's own graphics were recorded above under the outer
  // clip.
  Scissor inner = clip;
  int innerLevel = stencilLevel;
  std::array<engine::Vec2, 4> mask{};
  if (Enabled<ui::RectMask>(element) != nullptr) {
    const engine::Rect r = element.rect();
    mask = Corners(toTarget, {0, 0, r.width, r.height});
    inner = Intersect(clip, mask);
    // A turned mask: the scissor takes its upright box, the stencil the rectangle itself.
    if (!Upright(mask) && inner.width > 0 && inner.height > 0 && stencilLevel < kMaxStencilLevel) {
      batch_->SetScissor(clip);
      batch_->PushStencilMask(mask, stencilLevel);
      innerLevel = stencilLevel + 1;
    }
  }
  // Children get canvasToTarget, not toTarget: each element's LocalToCanvas already leads all the
  // way to the canvas.
  for (std::size_t i = 0; i < element.childCount(); ++i) DrawElement(element.child(i), canvasToTarget, opacity, inner, innerLevel);
  if (innerLevel != stencilLevel) {
    // The children changed the scissor. The pop must cover exactly the pixels the push marked, or
    // raised levels would remain and disturb later masks.
    batch_->SetScissor(clip);
    batch_->PopStencilMask(mask, stencilLevel);
  }
  batch_->SetStencilLevel(stencilLevel);
}

// The white texel times `color` gives the plain colour. `opaque` speaks of the texture alone; a
// colour with alpha below 1 still shows what lies under it.
void Renderer::Fill(const Affine& toTarget, engine::Rect local, engine::Color color) {
  if (color.a <= 0) return;
  batch_->Add(white_, 0, Corners(toTarget, local), {0, 0}, {1, 1}, color, true);
}

// Records the graphics in a fixed order, ColorRect lowest and Spinner on top, whatever their order
// on the element. The widget's tint reaches the fill, the picture and the slider handle, not the
// text.
void Renderer::DrawGraphics(const engine::Element& element, const Affine& toTarget, float opacity, const Scissor& clip) {
  const engine::Rect r = element.rect();
  const engine::Rect box{0, 0, r.width, r.height};
  const engine::Color tint = Tint(element);
  if (const ui::ColorRect* fill = Enabled<ui::ColorRect>(element)) Fill(toTarget, box, Faded(Times(fill->color(), tint), opacity));
  if (const ui::Picture* picture = Enabled<ui::Picture>(element); picture != nullptr && picture->texture()) {
    const ui::Texture& texture = *picture->texture();
    engine::Rect area = box;
    if (picture->preserveAspect() && texture.width() > 0 && texture.height() > 0 && box.width > 0 && box.height > 0) {
      // The largest size that fits, centred: a 50 by 50 texture in a 200 by 100 box has a fit of 2
      // and fills 100 by 100 from x 50.
      const float fit = std::min(box.width / texture.width(), box.height / texture.height());
      area = {(box.width - texture.width() * fit) / 2, (box.height - texture.height() * fit) / 2, texture.width() * fit,
              texture.height() * fit};
    }
    const engine::Color color = Faded(Times(picture->color(), tint), opacity);
    // v runs from 1 at the bottom to 0 at the top, since the texture's first row is the picture's
    // top. The stamp makes new pixels in the same texture count as a change.
    if (color.a > 0) batch_->Add(texture.glName(), texture.stamp(), Corners(toTarget, area), {0, 1}, {1, 0}, color, texture.opaque());
  }
  if (const ui::Text* text = Enabled<ui::Text>(element)) {
    DrawText(text, text->text(), text->fontSize(), toTarget, box, Faded(text->color(), opacity), text->layout());
  }
  if (const ui::RichText* rich = Enabled<ui::RichText>(element)) {
    // Opacity is worked into both colours beforehand; DrawText then picks one per glyph by its
    // index in the visible text.
    const engine::Color plain = Faded(rich->color(), opacity), link = Faded(rich->linkColor(), opacity);
    DrawText(rich, rich->visibleText(), rich->fontSize(), toTarget, box, plain, ui::RichText::kLayout,
             [&](int index) { return rich->LinkAt(index) >= 0 ? link : plain; });
  }
  if (const ui::Slider* slider = Enabled<ui::Slider>(element)) {
    const float h = box.height;
    const float track = std::max(2.0f, h / 4);
    const float y = (h - track) / 2;
    const float handle = h;
    const float travel = std::max(0.0f, box.width - handle);
    // In a box 200 by 20 the handle is 20 wide and travels 180. At value 0.5 it spans 90 to 110,
    // and the fill runs from 10 to 100, ending under the handle's middle.
    const float at = travel * slider->value();
    Fill(toTarget, {handle / 2, y, box.width - handle, track}, Faded(slider->trackColor, opacity));
    Fill(toTarget, {handle / 2, y, at, track}, Faded(slider->fillColor, opacity));
    Fill(toTarget, {at, 0, handle, h}, Faded(Times(slider->handleColor, tint), opacity));
  }
  if (const ui::TextInput* input = Enabled<ui::TextInput>(element)) DrawTextInput(*input, toTarget, box, opacity, clip);
  if (const ui::Spinner* spinner = Enabled<ui::Spinner>(element); spinner != nullptr && spinner->dots > 0) {
    const float radius = std::min(box.width, box.height) / 2;
    const float dot = radius / 4;
    // Unscaled time keeps the spinner turning when game time is slowed or stopped. With 8 dots and
    // 2.3 turns the lead is dot 2.
    const double turn = runtime_.time().unscaledTime() * spinner->turnsPerSecond;
    const int lead = static_cast<int>(std::floor((turn - std::floor(turn)) * spinner->dots));
    // The picture changes when the lead moves on to the next dot.
    if (const double steps = spinner->turnsPerSecond * spinner->dots; steps > 0) {
      // Asks for a frame just when the lead moves on: 8 dots at one turn a second and 2.3 turns
      // give 18.4 steps, so the next is due in 0.6 / 8 = 0.075 seconds. A spinner standing still
      // asks for none.
      const double at = turn * spinner->dots;
      runtime_.pacer().RequestFrameIn((std::floor(at) + 1 - at) / steps);
    }
    for (int i = 0; i < spinner->dots; ++i) {
      const double angle = 2 * M_PI * i / spinner->dots;
      const float cx = box.width / 2 + static_cast<float>(std::cos(angle)) * (radius - dot);
      const float cy = box.height / 2 + static_cast<float>(std::sin(angle)) * (radius - dot);
      // Counts how far dot i trails the lead; adding `dots` keeps the remainder from going
      // negative. With 8 dots, lead 2 and i 5, it is 5, which fades the dot to 0.375.
      const int behind = (lead - i + spinner->dots) % spinner->dots;
      const float fade = 1.0f - static_cast<float>(behind) / spinner->dots;
      Fill(toTarget, {cx - dot / 2, cy - dot / 2, dot, dot}, Faded(spinner->color, opacity * fade));
    }
  }
}

void Renderer::DrawTextInput(const ui::TextInput& input, const Affine& toTarget, engine::Rect box, float opacity, const Scissor& clip) {
  // One line, vertically centred, cut at the field's edges; the caret blinks twice a second.
  const float size = box.height * 0.45f;
  const float inset = size / 3;
  const engine::Rect line{inset, 0, std::max(0.0f, box.width - 2 * inset), box.height};
  const ui::TextLayoutOptions options{ui::HorizontalAlignment::Left, ui::VerticalAlignment::Middle, false, false};
  // Cuts long text at the field's upright box.
  batch_->SetScissor(Intersect(clip, Corners(toTarget, box)));
  const bool placeholder = input.showsPlaceholder();
  const std::string shown = placeholder ? input.placeholder() : input.displayText();
  DrawText(&input, shown, size, toTarget, line, Faded(placeholder ? input.placeholderColor : input.textColor, opacity), options);
  // Counts half seconds. Doubled, it counts the quarters at which the caret changes: at 1.1
  // seconds it is 4.4, so the next frame is asked for in 0.6 / 4 = 0.15 seconds.
  const double blink = runtime_.time().unscaledTime() * 2;
  // The caret shows and hides every quarter of a second.
  if (input.isFocused()) runtime_.pacer().RequestFrameIn((std::floor(blink * 2) + 1 - blink * 2) / 4);
  if (input.isFocused() && blink - std::floor(blink) < 0.5) {
    // The caret stays at the line's start for a placeholder, an empty text or a caret at 0.
    float x = line.x;
    if (!placeholder) {
      // displayCaret counts bytes while glyph indices count code points, so the bytes before the
      // caret are decoded: an accented letter may take two bytes but moves the caret by one.
      const std::size_t caretIndex = ui::DecodeUtf8(std::string_view(shown).substr(0, input.displayCaret())).size();
      ui::TextLayoutResult uncached;
      // Asks with the same label, text, box, size and options as the DrawText call above, so the
      // caret sits on the layout that was drawn. `uncached` keeps a fresh layout alive for the
      // reference.
      const ui::TextLayoutResult& placed = layouts_ ? layouts_->Get(&input, shown, line, size, ScaleOf(toTarget), options)
                                                    : (uncached = ui::LayOutText(*fonts_, shown, line, size, ScaleOf(toTarget), options));
      for (const ui::PlacedGlyph& g : placed.glyphs) {
        // The last glyph before the caret wins, so the caret stands at its right edge.
        if (static_cast<std::size_t>(g.index) < caretIndex) x = g.cell.x + g.cell.width;
      }
    }
    const float caretHeight = size * 1.2f;
    Fill(toTarget, {x, (box.height - caretHeight) / 2, std::max(1.0f, size / 14), caretHeight}, Faded(input.textColor, opacity));
  }
  // DrawGraphics may still record a spinner, which belongs under the element's clip.
  batch_->SetScissor(clip);
}

// Lays out the text in local units and records one quad per glyph. `label` is the key for kept
// layouts; `colorOf`, when given, replaces `color` glyph by glyph.
void Renderer::DrawText(const void* label, const std::string& text, float fontSize, const Affine& toTarget, engine::Rect box,
                        engine::Color color, const ui::TextLayoutOptions& layout, const std::function<engine::Color(int)>& colorOf) {
  if (text.empty() || color.a <= 0) return;
  ui::TextLayoutResult uncached;
  const ui::TextLayoutResult& placed = layouts_ ? layouts_->Get(label, text, box, fontSize, ScaleOf(toTarget), layout)
                                                : (uncached = ui::LayOutText(*fonts_, text, box, fontSize, ScaleOf(toTarget), layout));
  // Glyph bitmaps are measured in pixels; this turns them into the element's local units.
  const float u = placed.unitsPerPixel;
  for (const ui::PlacedGlyph& g : placed.glyphs) {
    const GlyphAtlas::Glyph& glyph = glyphs_->Get(g.codePoint, placed.pixelSize);
    if (glyph.texture == 0) continue;
    // glyph.top counts down from the cell's top while y runs up. A cell from y 10 to 30, glyph.top
    // 4, height 12 and u 0.5 put the quad's top at 28 and its bottom at 22.
    const float top = g.cell.y + g.cell.height - glyph.top * u;
    const engine::Rect quad{g.cell.x + glyph.left * u, top - glyph.height * u, glyph.width * u, glyph.height * u};
    // Only its alpha is used for a coloured glyph, which keeps its own colours.
    const engine::Color tint = colorOf ? colorOf(g.index) : color;
    // A glyph's pixels never change once rasterised: its stamp is 0.
    batch_->Add(glyph.texture, 0, Corners(toTarget, quad), glyph.uvLowerLeft, glyph.uvUpperRight,
                glyph.colored ? engine::Color{1, 1, 1, tint.a} : tint);
  }
}

// Undoes the fitting done by Present and turns y upwards. A 100 by 100 screen in a 400 by 200
// window has a fit of 2 and a left bar of 100, so (200, 50) becomes (50, 75). Points on the bars
// give coordinates outside the screen.
engine::Vec2 Renderer::WindowToScreen(float x, float y) const {
  const engine::ScreenSettings& s = runtime_.screenSettings();
  const float sw = static_cast<float>(std::max(1, s.width)), sh = static_cast<float>(std::max(1, s.height));
  int ww = 0, wh = 0;
  SDL_GetWindowSize(context_->window(), &ww, &wh);
  // Without a window size there is no fit to undo; only y is turned.
  if (ww <= 0 || wh <= 0) return {x, sh - y};
  const float fit = std::min(static_cast<float>(ww) / sw, static_cast<float>(wh) / sh);
  const float left = (static_cast<float>(ww) - sw * fit) / 2, top = (static_cast<float>(wh) - sh * fit) / 2;
  return {(x - left) / fit, sh - (y - top) / fit};
}

void Renderer::Present() {
  if (context_->headless()) return;
  int dw = 0, dh = 0;
  context_->DrawableSize(dw, dh);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, dw, dh);
  // DrawFrame leaves the scissor test on, which would keep the clear from reaching the bars.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Keeps the aspect ratio and centres the frame: 1280 by 720 in 1000 by 1000 is drawn 562.5 high
  // from y 218.75.
  const float fit = std::min(static_cast<float>(dw) / width_, static_cast<float>(dh) / height_);
  const float w = width_ * fit, h = height_ * fit, x = (dw - w) / 2, y = (dh - h) / 2;
  presentBatch_->Begin(dw, dh);
  // Stamp 0 does no harm although the texture changes: this batch is never asked for its
  // ChangedArea and is submitted whole. v is not flipped, since GL drew the texture bottom row
  // first.
  presentBatch_->Add(frameTexture_, 0, {engine::Vec2{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, {0, 0}, {1, 1}, {1, 1, 1, 1}, true);
  presentBatch_->Submit(*shader_, {true, 0, 0, dw, dh});
  context_->Present();
}

// The frame as RGBA bytes, bottom row first. It is the last frame drawn, not a fresh one, unless
// none was drawn yet.
std::vector<std::uint8_t> Renderer::ReadPixels() {
  if (framesDrawn_ == 0) DrawFrame();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 4);
  // Present leaves the window's frame buffer bound, so the off-screen one is bound again before
  // reading.
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// y counts from the bottom. A place outside the frame gives four zeros; the test comes after
// DrawFrame, which sets the size on first use.
std::array<std::uint8_t, 4> Renderer::PixelAt(int x, int y) {
  if (framesDrawn_ == 0) DrawFrame();
  std::array<std::uint8_t, 4> pixel{};
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return pixel;
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  return pixel;
}

bool Renderer::WritePng(const std::string& path, std::string& error) {
  // Comes first because it may draw the first frame, which sets width_ and height_.
  const std::vector<std::uint8_t> pixels = ReadPixels();
  // GL reads rows from the bottom up; a picture file starts at the top.
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> rows(pixels.size());
  // With a height of 3, row 0 is copied to row 2 and row 1 stays in place.
  for (int y = 0; y < height_; ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * stride), stride,
                rows.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * stride));
  }
  if (stbi_write_png(path.c_str(), width_, height_, 4, rows.data(), static_cast<int>(stride)) == 0) {
    error = "cannot write the screenshot " + path;
    return false;
  }
  return true;
}

}  // namespace vitrina::render
