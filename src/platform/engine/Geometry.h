#pragma once

namespace vitrina::engine {

struct Vec2 {
  float x = 0;
  float y = 0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

// A rectangle in pixels: `x`, `y` is the lower-left corner (y grows upwards).
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  friend bool operator==(const Rect& a, const Rect& b) = default;
};

}  // namespace vitrina::engine
