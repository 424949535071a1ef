/*
 * Draws the icons as formulas instead of loading image files. Each icon is a function giving the
 * coverage at a point, put together from Box, Segment and Stroke; Draw samples it over a square
 * bitmap and uploads the result. Make runs this for one icon after another and returns the
 * textures as a Set.
 */
#include "Icons.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/TextureUploader.h"

namespace vitrina::icons {

namespace {

constexpr int kSize = 64;

// Coverage in 0..1 of the icon at pixel centre (x, y), both in 0..kSize, y down.
using Shape = std::function<float(float x, float y)>;

// Coverage is 0.5 for a centre right on an edge and 1 from half a pixel inside. With whole-number
// edges the centres lie half a pixel to either side, so such boxes come out sharp.
float Box(float x, float y, float left, float top, float right, float bottom) {
  // A soft edge of one pixel.
  const float cx = std::fmin(std::fmin(x - left, right - x) + 0.5f, 1.0f);
  const float cy = std::fmin(std::fmin(y - top, bottom - y) + 0.5f, 1.0f);
  return std::fmax(0.0f, std::fmin(cx, cy));
}

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
float Segment(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax;
  const float dy = by - ay;
  // How far along the segment the nearest point lies, 0 at a and 1 at b. The two ends must differ,
  // or this divides by zero.
  float t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
  // Clamping to the ends makes strokes end in round caps.
  t = std::fmax(0.0f, std::fmin(1.0f, t));
  const float px = ax + t * dx - x;
  const float py = ay + t * dy - y;
  return std::sqrt(px * px + py * py);
}

// Turns a distance from a line into coverage. With halfWidth 3 it is 1 up to 2.5 away, 0.5 at 3
// and 0 from 3.5 on.
float Stroke(float distance, float halfWidth) { return std::fmax(0.0f, std::fmin(1.0f, halfWidth - distance + 0.5f)); }

std::shared_ptr<const ui::Texture> Draw(ui::TextureUploader& uploader, const Shape& shape) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSize * kSize * 4));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float a = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      std::uint8_t* p = &pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
      // White even where the pixel is clear: the shape lives in the alpha alone, so a tint colours
      // the icon evenly up to its soft edges.
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::lround(std::fmax(0.0f, std::fmin(1.0f, a)) * 255));
    }
  }
  std::string error;
  std::shared_ptr<const ui::Texture> texture = uploader.UploadRgba8(kSize, kSize, pixels, error);
  // A failed upload is logged and leaves just this icon null; Make goes on with the others.
  if (!texture) engine::Log::Error("an icon cannot be uploaded: " + error);
  return texture;
}

}  // namespace

Set Make(engine::Runtime& runtime) {
  Set set;
  auto* uploader = runtime.Service<ui::TextureUploader>();
  if (uploader == nullptr) return set;
  set.menu = Draw(*uploader, [](float x, float y) {
    float a = 0;
    for (float top : {16.0f, 29.0f, 42.0f}) a = std::fmax(a, Box(x, y, 12, top, 52, top + 6));
    return a;
  });
  set.back = Draw(*uploader, [](float x, float y) {
    const float shaft = Stroke(Segment(x, y, 16, 32, 50, 32), 3);
    const float upper = Stroke(Segment(x, y, 16, 32, 30, 18), 3);
    const float lower = Stroke(Segment(x, y, 16, 32, 30, 46), 3);
    return std::fmax(shaft, std::fmax(upper, lower));
  });
  set.list = Draw(*uploader, [](float x, float y) {
    float a = 0;
    for (float top : {14.0f, 28.0f, 42.0f}) {
      a = std::fmax(a, Box(x, y, 10, top, 18, top + 8));
      a = std::fmax(a, Box(x, y, 24, top + 1, 54, top + 7));
    }
    return a;
  });
  set.cards = Draw(*uploader, [](float x, float y) {
    const float front = Box(x, y, 14, 20, 50, 52);
    const float inside = Box(x, y, 18, 24, 46, 48);
    const float back = Box(x, y, 20, 12, 44, 17);
    // Subtracting the inner box leaves a frame 4 pixels thick (14 to 18 on the left); the bar
    // above it stands for the card behind.
    return std::fmax(std::fmax(front - inside, 0.0f), back);
  });
  set.play = Draw(*uploader, [](float x, float y) {
    // A disc with a triangle cut out of it.
    const float r = std::sqrt((x - 32) * (x - 32) + (y - 32) * (y - 32));
    const float disc = std::fmax(0.0f, std::fmin(1.0f, 28 - r + 0.5f)) * 0.55f;
    // The triangle is 12 high to each side of the middle at x = 25, since (45 - 25) * 0.6 = 12,
    // and narrows to a point at x = 45.
    const bool inTriangle = x >= 25 && x <= 45 && std::fabs(y - 32) <= (45 - x) * 0.6f;
    return inTriangle ? 1.0f : disc;
  });
  set.close = Draw(*uploader, [](float x, float y) {
    return std::fmax(Stroke(Segment(x, y, 18, 18, 46, 46), 3), Stroke(Segment(x, y, 46, 18, 18, 46), 3));
  });
  set.search = Draw(*uploader, [](float x, float y) {
    const float r = std::sqrt((x - 27) * (x - 27) + (y - 27) * (y - 27));
    // The distance to a circle of radius 14, stroked 3 to each side, gives a ring from about 11 to
    // 17. The handle starts about 15.6 from the centre, inside that band, so the two join.
    const float ring = Stroke(std::fabs(r - 14), 3);
    return std::fmax(ring, Stroke(Segment(x, y, 38, 38, 52, 52), 4));
  });
  // Smoothstep, so the fade has no visible edge where it meets the list or the clear end.
  const auto ramp = [](float t) { return t * t * (3 - 2 * t); };
  set.fadeDown = Draw(*uploader, [ramp](float, float y) { return ramp(1 - y / kSize); });
  set.fadeUp = Draw(*uploader, [ramp](float, float y) { return ramp(y / kSize); });
  set.fadeLeft = Draw(*uploader, [ramp](float x, float) { return ramp(x / kSize); });
  set.fadeRight = Draw(*uploader, [ramp](float x, float) { return ramp(1 - x / kSize); });
  return set;
}

}  // namespace vitrina::icons
