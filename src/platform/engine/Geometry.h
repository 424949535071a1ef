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

// Distances of a rectangle's edges inside reference points (positive inwards).
struct EdgeInsets {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
  friend bool operator==(const EdgeInsets& a, const EdgeInsets& b) = default;
};

// A 2-D affine map: p -> (a p.x + c p.y + tx, b p.x + d p.y + ty).
struct Transform2D {
  float a = 1;
  float b = 0;
  float c = 0;
  float d = 1;
  float tx = 0;
  float ty = 0;

  static Transform2D Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Transform2D Scaling(float s) { return {s, 0, 0, s, 0, 0}; }
  // Counter-clockwise by `degrees` (y up).
  static Transform2D Rotation(float degrees);

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // `m * n` applies n first, then m.
  friend Transform2D operator*(const Transform2D& m, const Transform2D& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b, m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
  }
  float Determinant() const { return a * d - b * c; }
  // The inverse map; only valid when the determinant is not 0.
  Transform2D Inverse() const;
  // The axis-aligned bounds of `r` mapped through this transform.
  Rect MapBounds(const Rect& r) const;
};

}  // namespace vitrina::engine
