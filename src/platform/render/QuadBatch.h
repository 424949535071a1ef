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

// Quads gathered in drawing order and sent in as few draw calls as the order allows: a call ends
// where the texture or the scissor changes, or the buffer is full. Current context only.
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

  // Starts a frame into a target of this size; clears the counters.
  void Begin(const ShaderProgram& shader, int width, int height);
  // Corners counter-clockwise from the lower left, in target pixels; uv of the lower-left and
  // upper-right corners.
  void Add(unsigned texture, const std::array<engine::Vec2, 4>& corners, engine::Vec2 uvLowerLeft, engine::Vec2 uvUpperRight,
           engine::Color color);
  void SetScissor(const Scissor& scissor);
  void Flush();
  const Counters& counters() const { return counters_; }

 private:
  struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
  };
  static constexpr std::size_t kMaxQuads = 16384;

  const ShaderProgram* shader_ = nullptr;
  std::vector<Vertex> vertices_;
  unsigned indexBuffer_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned texture_ = 0;
  unsigned boundTexture_ = 0;
  Scissor scissor_;
  Scissor appliedScissor_;
  Counters counters_;
};

}  // namespace vitrina::render
