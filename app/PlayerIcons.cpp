#include "PlayerIcons.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/TextureUploader.h"

namespace vitrina::icons {

namespace {

constexpr int kSize = 64;

// Coverage in 0..1 at pixel centre (x, y), both in 0..kSize, y down.
using Shape = std::function<float(float x, float y)>;

float Clamp01(float v) { return std::fmax(0.0f, std::fmin(1.0f, v)); }

float Box(float x, float y, float left, float top, float right, float bottom) {
  const float cx = std::fmin(std::fmin(x - left, right - x) + 0.5f, 1.0f);
  const float cy = std::fmin(std::fmin(y - top, bottom - y) + 0.5f, 1.0f);
  return std::fmax(0.0f, std::fmin(cx, cy));
}

float Radius(float x, float y) { return std::sqrt((x - 32) * (x - 32) + (y - 32) * (y - 32)); }

// The translucent disc behind the centre controls.
float Disc(float x, float y) { return Clamp01(30 - Radius(x, y) + 0.5f) * 0.45f; }

float Ring(float x, float y, float radius, float halfWidth) { return Clamp01(halfWidth - std::fabs(Radius(x, y) - radius) + 0.5f); }

// Four L-shaped marks, arms 14 long and 5 thick, whose bends lie `inset` from the icon's sides;
// with `inward` 1 their arms run towards the middle, so the bends point out to the corners, with -1
// away from it, so the bends point in.
float Corners(float x, float y, float inset, float inward) {
  const auto side = static_cast<float>(kSize);
  float a = 0;
  for (float cx : {inset, side - inset}) {
    for (float cy : {inset, side - inset}) {
      const float dx = (cx < side / 2 ? 1.0f : -1.0f) * inward;
      const float dy = (cy < side / 2 ? 1.0f : -1.0f) * inward;
      a = std::fmax(a, Box(x, y, std::fmin(cx, cx + dx * 14), std::fmin(cy, cy + dy * 5), std::fmax(cx, cx + dx * 14),
                           std::fmax(cy, cy + dy * 5)));
      a = std::fmax(a, Box(x, y, std::fmin(cx, cx + dx * 5), std::fmin(cy, cy + dy * 14), std::fmax(cx, cx + dx * 5),
                           std::fmax(cy, cy + dy * 14)));
    }
  }
  return a;
}

// The coverage of the triangle abc (any winding) at (x, y), soft over about a pixel at its edges.
float Triangle(float x, float y, std::array<float, 6> p) {
  float inside = 1;
  const float area = (p[2] - p[0]) * (p[5] - p[1]) - (p[3] - p[1]) * (p[4] - p[0]);
  const float sign = area < 0 ? -1.0f : 1.0f;
  for (int k = 0; k < 3; ++k) {
    const float ax = p[2 * k], ay = p[2 * k + 1], bx = p[(2 * k + 2) % 6], by = p[(2 * k + 3) % 6];
    const float length = std::hypot(bx - ax, by - ay);
    if (length <= 0) return 0;
    // Distance inside the edge a->b, positive on the triangle's side.
    const float d = sign * ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / length;
    inside = std::fmin(inside, Clamp01(d + 0.5f));
  }
  return inside;
}

// `shape` drawn at half its size in the middle of the picture.
Shape Padded(Shape shape) {
  return [shape = std::move(shape)](float x, float y) { return shape((x - kSize / 4.0f) * 2, (y - kSize / 4.0f) * 2); };
}

std::shared_ptr<const ui::Texture> Draw(ui::TextureUploader& uploader, const Shape& shape) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSize * kSize * 4));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float a = Clamp01(shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      std::uint8_t* p = &pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  }
  std::string error;
  std::shared_ptr<const ui::Texture> texture = uploader.UploadRgba8(kSize, kSize, pixels, error);
  if (!texture) engine::Log::Error("a player icon cannot be uploaded: " + error);
  return texture;
}

}  // namespace

PlayerSet MakePlayer(engine::Runtime& runtime) {
  PlayerSet set;
  auto* uploader = runtime.Service<ui::TextureUploader>();
  if (uploader == nullptr) return set;
  set.play = Draw(*uploader, [](float x, float y) {
    const bool inTriangle = x >= 24 && x <= 46 && std::fabs(y - 32) <= (46 - x) * 0.6f;
    return inTriangle ? 1.0f : Disc(x, y);
  });
  set.pause = Draw(*uploader, [](float x, float y) {
    const float bars = std::fmax(Box(x, y, 22, 20, 29, 44), Box(x, y, 35, 20, 42, 44));
    return std::fmax(bars, Disc(x, y));
  });
  set.replay = Draw(*uploader, [](float x, float y) {
    // Three quarters of a ring, open at the top right, with an arrow head at its end.
    const float angle = std::atan2(32 - y, x - 32);  // counter-clockwise from the right, y up
    const bool open = angle > 0.15f && angle < std::numbers::pi_v<float> / 2;
    const float ring = open ? 0.0f : Ring(x, y, 13, 2.5f);
    const bool head = y >= 13 && y <= 25 && x >= 30 && x <= 30 + (y - 13) * 0.8f && x <= 30 + (25 - y) * 0.8f;
    return std::fmax(std::fmax(ring, head ? 1.0f : 0.0f), Disc(x, y));
  });
  set.retry = Draw(*uploader, [](float x, float y) {
    // Two arcs of a ring, each ending in an arrow head that points on round the ring.
    const float angle = std::atan2(32 - y, x - 32);  // counter-clockwise from the right, y up
    const float gap = 0.45f;
    const bool open = std::fabs(std::sin(angle)) < std::sin(gap);  // gaps at the left and the right
    float a = open ? 0.0f : Ring(x, y, 13, 2.5f);
    for (const float end : {std::numbers::pi_v<float> - gap, -gap}) {
      // The head sits at the arc's end, its tip ahead along the ring (counter-clockwise).
      const float px = 32 + 13 * std::cos(end), py = 32 - 13 * std::sin(end);
      const float tx = -std::sin(end), ty = -std::cos(end);  // ahead, y down
      const float nx = std::cos(end), ny = -std::sin(end);   // outward, y down
      a = std::fmax(a, Triangle(x, y, {px + tx * 7, py + ty * 7, px + nx * 6, py + ny * 6, px - nx * 6, py - ny * 6}));
    }
    return std::fmax(a, Disc(x, y));
  });
  set.enterFullscreen = Draw(*uploader, Padded([](float x, float y) { return Corners(x, y, 12, 1); }));
  set.leaveFullscreen = Draw(*uploader, Padded([](float x, float y) { return Corners(x, y, 26, -1); }));
  set.cast = Draw(*uploader, Padded([](float x, float y) {
    const float frame = std::fmax(0.0f, Box(x, y, 8, 12, 56, 50) - Box(x, y, 13, 17, 51, 45));
    // Waves from the bottom-left corner, drawn over a gap cut in the frame.
    const float r = std::sqrt((x - 8) * (x - 8) + (y - 50) * (y - 50));
    const bool corner = x < 30 && y > 30;
    float waves = 0;
    for (float radius : {6.0f, 13.0f, 20.0f}) waves = std::fmax(waves, Clamp01(2 - std::fabs(r - radius) + 0.5f));
    return corner ? (x >= 8 && y <= 50 ? waves : 0.0f) : frame;
  }));
  return set;
}

}  // namespace vitrina::icons
