#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Geometry.h"

namespace vitrina::render {

class ShaderProgram;

// A scissor rectangle in target pixels (y up); `enabled` false draws everywhere.
struct Scissor {
  bool enabled = false;
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Scissor&, const Scissor&) = default;
};

// Quads gathered for a frame and sent in few draw calls. Each run of quads added one after another
// with the same texture, scissor and stencil level is an item. At Flush, an item may move before
// earlier items it does not overlap, so that items of one texture, scissor and level are drawn
// together; an item is never drawn before an earlier item it overlaps, so what lies on top stays on
// top.
//
// Stencil masks clip to shapes a scissor cannot (a rotated rectangle). The target needs a stencil
// buffer, cleared to 0 before Begin. PushStencilMask marks a quad one level up where the stencil is
// at the level given, PopStencilMask takes it back down; quads added at a level above 0 are drawn
// only where the stencil is at that level (level 0 draws everywhere). Both flush first, so nothing
// added before them is drawn after them. Current context only.
class QuadBatch {
 public:
  struct Counters {
    int drawCalls = 0;
    int textureBinds = 0;
    int quads = 0;
  };

  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // Starts a frame into a target of this size; clears the counters. `rounded` draws the quads of
  // AddRounded (null: they are drawn as plain quads).
  void Begin(const ShaderProgram& shader, int width, int height, const ShaderProgram* rounded = nullptr);
  // Corners counter-clockwise from the lower left, in target pixels; uv of the lower-left and
  // upper-right corners.
  void Add(unsigned texture, const std::array<engine::Vec2, 4>& corners, engine::Vec2 uvLowerLeft, engine::Vec2 uvUpperRight,
           engine::Color color);
  // A quad as Add takes it, cut to a rectangle with corners rounded by `radius` target pixels (at
  // most half its shorter side) and smooth edges; its outline may reach a pixel past the corners
  // given, so that the straight edges are smooth too. Never opaque: what lies under its corners
  // and edges shows.
  void AddRounded(unsigned texture, const std::array<engine::Vec2, 4>& corners, engine::Vec2 uvLowerLeft, engine::Vec2 uvUpperRight,
                  engine::Color color, float radius);
  // The scissor of the quads added from now on.
  void SetScissor(const Scissor& scissor) { scissor_ = scissor; }
  // The stencil level of the quads added from now on (0 by Begin).
  void SetStencilLevel(int level) { stencilLevel_ = level; }
  // Marks the quad `corners` (within the current scissor) in the stencil: where it is at `level`,
  // it goes to `level` + 1 (at most 254). PopStencilMask with the same corners, scissor and
  // `level` undoes it.
  void PushStencilMask(const std::array<engine::Vec2, 4>& corners, int level);
  void PopStencilMask(const std::array<engine::Vec2, 4>& corners, int level);
  // Draws what was added since Begin or the last Flush.
  void Flush();
  const Counters& counters() const { return counters_; }

 private:
  struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
    // Rounded quads only: the place from the rectangle's centre along its sides, its half sides
    // and corner radius, in target pixels.
    float shapeX = 0, shapeY = 0, halfWidth = 0, halfHeight = 0, radius = 0;
  };
  struct Item {
    bool rounded;
    unsigned texture;
    Scissor scissor;
    int stencilLevel;
    std::size_t firstQuad;
    std::size_t quads;
    float x0, y0, x1, y1;  // bounds in target pixels
    std::size_t depth;
  };
  static constexpr std::size_t kMaxQuads = 16384;
  // Above this many items, they are drawn in the order they came (the overlap tests grow as its square).
  static constexpr std::size_t kMaxReorderedItems = 1024;

  void Push(bool rounded, unsigned texture, const std::array<Vertex, 4>& quad);
  void Draw(const Item& item, std::size_t firstQuad, std::size_t quads);
  void UseProgram(bool rounded);
  void ApplyScissor(const Scissor& scissor);
  void WriteStencil(const std::array<engine::Vec2, 4>& corners, int level, bool up);
  void Upload(const Vertex* vertices, std::size_t quads);

  const ShaderProgram* shader_ = nullptr;
  const ShaderProgram* rounded_ = nullptr;
  const ShaderProgram* used_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Vertex> ordered_;
  std::vector<Item> items_;
  unsigned indexBuffer_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned boundTexture_ = 0;
  Scissor scissor_;
  Scissor appliedScissor_;
  int stencilLevel_ = 0;
  int appliedStencilLevel_ = 0;
  Counters counters_;
};

}  // namespace vitrina::render
