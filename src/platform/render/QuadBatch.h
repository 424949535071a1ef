#pragma once

#include <array>
#include <cstdint>
#include <optional>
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

// The quads of one frame, recorded first and then drawn in few draw calls.
//
// Recording (Begin, Add, SetScissor, SetStencilLevel, PushStencilMask, PopStencilMask) touches no
// GL state. ChangedArea compares the record with the one drawn last (Submit) and answers where
// they differ; Submit draws the record, or only the part of it inside an area, into the bound
// target.
//
// Drawing order: each run of quads added one after another with the same texture, scissor and
// stencil level is an item. An item may move before earlier items it does not overlap, so that
// items of one texture, scissor and level are drawn together; an item is never drawn before an
// earlier item it overlaps, so what lies on top stays on top. A quad wholly inside a later opaque
// upright quad (see Add) is not drawn; opaque quads are drawn without blending. Rounded quads
// (AddRounded) are drawn by a program of their own and are never opaque.
//
// Stencil masks clip to shapes a scissor cannot (a rotated rectangle). The target needs a stencil
// buffer, cleared to 0 in the area drawn before Submit. PushStencilMask marks a quad one level up
// where the stencil is at the level given, PopStencilMask takes it back down; quads added at a level
// above 0 are drawn only where the stencil is at that level (level 0 draws everywhere). Nothing
// added before a mask is drawn after it. Submit: current context only.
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

  // Starts recording a frame for a target of this size.
  void Begin(int width, int height);
  // Corners counter-clockwise from the lower left, in target pixels; uv of the lower-left and
  // upper-right corners. `stamp` tells the texture's pixels apart (ui::Texture::stamp; 0 for a
  // texture whose drawn pixels never change). `opaque`: the texture has no transparent pixel, so
  // with an opaque colour the quad hides what lies under it.
  void Add(unsigned texture, std::uint64_t stamp, const std::array<engine::Vec2, 4>& corners, engine::Vec2 uvLowerLeft,
           engine::Vec2 uvUpperRight, engine::Color color, bool opaque = false);
  // A quad as Add takes it, cut to a rectangle with corners rounded by `radius` target pixels (at
  // most half its shorter side) and smooth edges; the outline may reach a pixel past the corners
  // given, so that its straight edges are smooth too. Never opaque: what lies under its corners
  // and edges shows.
  void AddRounded(unsigned texture, std::uint64_t stamp, const std::array<engine::Vec2, 4>& corners, engine::Vec2 uvLowerLeft,
                  engine::Vec2 uvUpperRight, engine::Color color, float radius);
  // The scissor of the quads added from now on.
  void SetScissor(const Scissor& scissor) { scissor_ = scissor; }
  // The stencil level of the quads added from now on (0 by Begin).
  void SetStencilLevel(int level) { stencilLevel_ = level; }
  // Marks the quad `corners` (within the current scissor) in the stencil: where it is at `level`,
  // it goes to `level` + 1 (at most 254). PopStencilMask with the same corners, scissor and
  // `level` undoes it.
  void PushStencilMask(const std::array<engine::Vec2, 4>& corners, int level);
  void PopStencilMask(const std::array<engine::Vec2, 4>& corners, int level);

  // Where the frame recorded since Begin differs from the one submitted last, in whole target
  // pixels: null when the two are the same, the whole target when nothing was submitted yet or
  // the target's size changed.
  std::optional<Scissor> ChangedArea() const;
  // Draws the record into the bound target, only inside `area` (whole target pixels), and keeps
  // it as the frame submitted last. The caller clears `area` first. `rounded` draws the rounded
  // quads (null: as plain ones).
  void Submit(const ShaderProgram& shader, const Scissor& area, const ShaderProgram* rounded = nullptr);
  // Forgets the frame submitted last, so the next ChangedArea is the whole target.
  void Invalidate() { submitted_.clear(); submittedWidth_ = 0; }
  // The draw calls, texture binds and quads of the last Submit.
  const Counters& counters() const { return counters_; }

 private:
  struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
    // Rounded quads only: the place from the rectangle's centre along its sides, its half sides
    // and its corner radius, in target pixels.
    float shapeX = 0, shapeY = 0, halfWidth = 0, halfHeight = 0, radius = 0;
    friend bool operator==(const Vertex&, const Vertex&) = default;
  };
  enum class Kind : std::uint8_t { Draw, StencilUp, StencilDown };
  struct Quad {
    Kind kind;
    bool opaque;  // drawn without blending, and hides what it covers
    bool rounded;
    int stencilLevel;
    unsigned texture;
    std::uint64_t stamp;
    Scissor scissor;
    std::array<Vertex, 4> vertices;
    friend bool operator==(const Quad&, const Quad&) = default;
  };
  // Bounds in target pixels, within the quad's scissor.
  struct Box {
    float x0, y0, x1, y1;
  };
  struct Item {
    bool rounded;
    unsigned texture;
    Scissor scissor;
    int stencilLevel;
    bool opaque;
    std::size_t firstQuad;  // into the quads to draw
    std::size_t quads;
    Box box;
    std::size_t depth;
  };
  static constexpr std::size_t kMaxQuads = 16384;
  // Above this many items, they are drawn in the order they came (the overlap tests grow as its square).
  static constexpr std::size_t kMaxReorderedItems = 1024;

  static Box BoundsOf(const Quad& quad);
  void WriteStencil(const std::array<engine::Vec2, 4>& corners, int level, bool up);
  // Marks the quads that a later opaque quad hides.
  std::vector<bool> Hidden(const Scissor& area) const;
  // Draws quads [first, last) of the record, none of them a stencil mask, inside `area`.
  void DrawRange(std::size_t first, std::size_t last, const Scissor& area, const std::vector<bool>& hidden);
  // Draws the quads gathered in run_ with the state of `item`.
  void DrawItem(const Item& item, const Scissor& area);
  void DrawMask(const Quad& mask, const Scissor& area);
  void ApplyScissor(const Scissor& scissor, const Scissor& area);
  void ApplyStencilLevel(int level);
  void Upload(const Vertex* vertices, std::size_t quads);
  void UseProgram(bool rounded);

  const ShaderProgram* shader_ = nullptr;
  const ShaderProgram* rounded_ = nullptr;
  const ShaderProgram* used_ = nullptr;
  std::vector<Quad> quads_;
  std::vector<Quad> submitted_;
  int width_ = 0, height_ = 0;
  int submittedWidth_ = 0, submittedHeight_ = 0;
  std::vector<Item> items_;
  std::vector<Vertex> ordered_;  // the quads of the items of a range, in record order
  std::vector<Vertex> run_;
  unsigned indexBuffer_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned boundTexture_ = 0;
  Scissor scissor_;
  int stencilLevel_ = 0;
  std::optional<Scissor> appliedScissor_;
  int appliedStencilLevel_ = -1;
  std::optional<bool> appliedBlend_;
  Counters counters_;
};

}  // namespace vitrina::render
