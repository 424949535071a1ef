/*
 * Collects a frame's quads and stencil masks in drawing order, then draws them with few state
 * changes. Begin starts the list, the Add and stencil methods extend it, ChangedArea compares it
 * with the last submitted frame, and Submit draws it within an area. Submit leaves out hidden
 * quads, and DrawRange reorders what lies between two masks where overlaps allow it, so equal
 * states share draw calls. The applied and bound fields mirror GL state within one Submit to skip
 * repeated calls. Submit ends by making this list the one for the next comparison, so ChangedArea
 * has to be called before it.
 */
#include "platform/render/QuadBatch.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "platform/render/ShaderProgram.h"

namespace vitrina::render {

namespace {

// Clamps before scaling, since a value outside 0 to 1 would not fit the byte; 0.5 becomes 128.
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// The most opaque quads a quad is tested against for being hidden, and the least area (in target
// pixels) that makes a quad worth testing against: backgrounds and pages, not glyphs.
constexpr std::size_t kMaxHiders = 32;
constexpr float kMinHiderArea = 64 * 64;

}  // namespace

QuadBatch::QuadBatch() {
  std::vector<std::uint16_t> indices;
  indices.reserve(kMaxQuads * 6);
  // Two triangles per quad sharing corners 0 and 2, so quad 1 uses 4, 5, 6, 4, 6, 7. Indices are
  // 16 bits wide, so kMaxQuads * 4 must not exceed 65536.
  for (std::size_t q = 0; q < kMaxQuads; ++q) {
    const auto base = static_cast<std::uint16_t>(q * 4);
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(base + k));
  }
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &vertexBuffer_);
}

QuadBatch::~QuadBatch() {
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
}

void QuadBatch::Begin(int width, int height) {
  // The last submitted frame is kept, as ChangedArea needs it.
  quads_.clear();
  width_ = width;
  height_ = height;
  scissor_ = {};
  stencilLevel_ = 0;
}

void QuadBatch::Add(unsigned texture, std::uint64_t stamp, const std::array<engine::Vec2, 4>& corners, engine::Vec2 uvLowerLeft,
                    engine::Vec2 uvUpperRight, engine::Color color, bool opaque) {
  const std::uint8_t r = Channel(color.r), g = Channel(color.g), b = Channel(color.b), a = Channel(color.a);
  // Corners run lower left, lower right, upper right, upper left, and the texture coordinates
  // follow the same order.
  const std::array<engine::Vec2, 4> uvs{uvLowerLeft, engine::Vec2{uvUpperRight.x, uvLowerLeft.y}, uvUpperRight,
                                        engine::Vec2{uvLowerLeft.x, uvUpperRight.y}};
  // An opaque texture with a tint below full alpha still needs blending, so both must be opaque.
  // The current scissor and stencil level are stored with the quad, and later changes to them do
  // not affect it.
  Quad quad{Kind::Draw, opaque && a == 255, false, stencilLevel_, texture, stamp, scissor_, {}};
  for (std::size_t k = 0; k < 4; ++k) quad.vertices[k] = {corners[k].x, corners[k].y, uvs[k].x, uvs[k].y, r, g, b, a};
  quads_.push_back(quad);
}

void QuadBatch::AddRounded(unsigned texture, std::uint64_t stamp, const std::array<engine::Vec2, 4>& corners, engine::Vec2 uvLowerLeft,
                           engine::Vec2 uvUpperRight, engine::Color color, float radius) {
  // The rectangle's sides: along from corner 0 to 1 and up from 0 to 3.
  const engine::Vec2 along = corners[1] - corners[0], up = corners[3] - corners[0];
  const float width = std::hypot(along.x, along.y), height = std::hypot(up.x, up.y);
  // A side of no length has no direction, and the steps below divide by it.
  if (width <= 0 || height <= 0) return;
  // One pixel more on every side, for the outline's smooth fall-off.
  constexpr float kPad = 1;
  const engine::Vec2 a = along * (kPad / width), u = up * (kPad / height);
  // The texture coordinates grow in step with the padding, so the picture keeps its place: at
  // width 100 the range 0 to 1 becomes -0.01 to 1.01.
  const engine::Vec2 du{(uvUpperRight.x - uvLowerLeft.x) * kPad / width, (uvUpperRight.y - uvLowerLeft.y) * kPad / height};
  const float hw = width / 2, hh = height / 2;
  // A radius above half the shorter side would make the corners overlap: a 100x40 rectangle asked
  // for 50 gets 20.
  radius = std::clamp(radius, 0.0f, std::min(hw, hh));
  const std::uint8_t r = Channel(color.r), g = Channel(color.g), b = Channel(color.b), al = Channel(color.a);
  // Corner k's side along each axis: -1 the left or bottom, 1 the right or top.
  constexpr std::array<int, 4> sx{-1, 1, 1, -1}, sy{-1, -1, 1, 1};
  // Marked as not opaque whatever its colour, because the outline fades; it is therefore blended
  // and cannot hide other quads.
  Quad quad{Kind::Draw, false, true, stencilLevel_, texture, stamp, scissor_, {}};
  for (std::size_t k = 0; k < 4; ++k) {
    const auto x = static_cast<float>(sx[k]), y = static_cast<float>(sy[k]);
    const engine::Vec2 p = corners[k] + a * x + u * y;
    const float uvx = sx[k] < 0 ? uvLowerLeft.x - du.x : uvUpperRight.x + du.x;
    const float uvy = sy[k] < 0 ? uvLowerLeft.y - du.y : uvUpperRight.y + du.y;
    // The shape values are the corner's offset from the centre, then half the size without
    // padding, then the radius. A 100x40 rectangle has corners at 51 and 21 either way, with half
    // sizes 50 and 20.
    quad.vertices[k] = {p.x, p.y, uvx, uvy, r, g, b, al, x * (hw + kPad), y * (hh + kPad), hw, hh, radius};
  }
  quads_.push_back(quad);
}

void QuadBatch::PushStencilMask(const std::array<engine::Vec2, 4>& corners, int level) { WriteStencil(corners, level, true); }

void QuadBatch::PopStencilMask(const std::array<engine::Vec2, 4>& corners, int level) { WriteStencil(corners, level, false); }

void QuadBatch::WriteStencil(const std::array<engine::Vec2, 4>& corners, int level, bool up) {
  // Masks join the same list as the drawn quads, which keeps their order and lets ChangedArea
  // notice a mask that moved.
  Quad quad{up ? Kind::StencilUp : Kind::StencilDown, false, false, level, 0, 0, scissor_, {}};
  for (std::size_t k = 0; k < 4; ++k) quad.vertices[k] = {corners[k].x, corners[k].y, 0, 0, 255, 255, 255, 255};
  quads_.push_back(quad);
}

QuadBatch::Box QuadBatch::BoundsOf(const Quad& quad) {
  // Takes the extremes of the four corners, so a rotated quad gets a box larger than itself.
  // Clipping by a scissor that misses the quad turns the box inside out, which callers must test
  // for as empty.
  Box box{quad.vertices[0].x, quad.vertices[0].y, quad.vertices[0].x, quad.vertices[0].y};
  for (const Vertex& v : quad.vertices) {
    box.x0 = std::min(box.x0, v.x);
    box.y0 = std::min(box.y0, v.y);
    box.x1 = std::max(box.x1, v.x);
    box.y1 = std::max(box.y1, v.y);
  }
  if (const Scissor& s = quad.scissor; s.enabled) {
    box.x0 = std::max(box.x0, static_cast<float>(s.x));
    box.y0 = std::max(box.y0, static_cast<float>(s.y));
    box.x1 = std::min(box.x1, static_cast<float>(s.x + s.width));
    box.y1 = std::min(box.y1, static_cast<float>(s.y + s.height));
  }
  return box;
}

std::optional<Scissor> QuadBatch::ChangedArea() const {
  const Scissor whole{true, 0, 0, width_, height_};
  // After a change of target size the old frame says nothing useful, so everything is redrawn.
  if (submittedWidth_ != width_ || submittedHeight_ != height_) return whole;
  // What differs lies between the longest common start and the longest common end.
  const std::size_t shorter = std::min(quads_.size(), submitted_.size());
  std::size_t head = 0;
  while (head < shorter && quads_[head] == submitted_[head]) ++head;
  // The common end may not reach into the common start, or a repeated quad would be matched twice.
  // Between A B C and A X B C the start is 1 and the end 2, which leaves just X.
  std::size_t tail = 0;
  while (tail < shorter - head && quads_[quads_.size() - 1 - tail] == submitted_[submitted_.size() - 1 - tail]) ++tail;
  if (head + tail == quads_.size() && head + tail == submitted_.size()) return std::nullopt;
  float x0 = static_cast<float>(width_), y0 = static_cast<float>(height_), x1 = 0, y1 = 0;
  // Both frames count: the old quads' places must be repainted as well as the new ones'.
  for (const std::vector<Quad>* frame : {&quads_, &submitted_}) {
    for (std::size_t i = head; i < frame->size() - tail; ++i) {
      const Box box = BoundsOf((*frame)[i]);
      if (box.x1 <= box.x0 || box.y1 <= box.y0) continue;
      x0 = std::min(x0, box.x0);
      y0 = std::min(y0, box.y0);
      x1 = std::max(x1, box.x1);
      y1 = std::max(y1, box.y1);
    }
  }
  // Rounds outward so that partly covered pixels are included: 10.2 to 19.5 becomes 10 to 20. With
  // no visible change the starting values leave right below left, and the result is empty.
  const int left = std::max(0, static_cast<int>(std::floor(x0))), bottom = std::max(0, static_cast<int>(std::floor(y0)));
  const int right = std::min(width_, static_cast<int>(std::ceil(x1))), top = std::min(height_, static_cast<int>(std::ceil(y1)));
  if (right <= left || top <= bottom) return std::nullopt;
  return Scissor{true, left, bottom, right - left, top - bottom};
}

std::vector<bool> QuadBatch::Hidden(const Scissor& area) const {
  std::vector<bool> hidden(quads_.size(), false);
  std::vector<Box> hiders;
  const auto ax0 = static_cast<float>(area.x), ay0 = static_cast<float>(area.y);
  const auto ax1 = static_cast<float>(area.x + area.width), ay1 = static_cast<float>(area.y + area.height);
  // Walks from the last quad to the first, so the hiders gathered so far are all drawn after the
  // current quad.
  for (std::size_t i = quads_.size(); i-- > 0;) {
    const Quad& quad = quads_[i];
    // Masks are kept even outside the area, and are not considered as hiders.
    if (quad.kind != Kind::Draw) continue;
    const Box box = BoundsOf(quad);
    const bool empty = box.x1 <= box.x0 || box.y1 <= box.y0;
    if (empty || box.x1 <= ax0 || box.x0 >= ax1 || box.y1 <= ay0 || box.y0 >= ay1) {
      hidden[i] = true;
      continue;
    }
    // One hider has to cover the whole box; several that cover it together are not recognised.
    for (const Box& hider : hiders) {
      if (hider.x0 <= box.x0 && hider.y0 <= box.y0 && box.x1 <= hider.x1 && box.y1 <= hider.y1) {
        hidden[i] = true;
        break;
      }
    }
    // A quad under a stencil mask may be cut to any shape, so it cannot be trusted to fill its
    // box. Once the list is full, quads are still tested against it.
    if (hidden[i] || !quad.opaque || quad.stencilLevel != 0 || hiders.size() == kMaxHiders) continue;
    // Only an upright quad fills its box.
    const auto& v = quad.vertices;
    // Accepts either corner order, with the first side horizontal or vertical. The comparison is
    // exact, so a slight rotation disqualifies the quad.
    const bool upright = (v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x) ||
                         (v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[3].x && v[3].y == v[0].y);
    // The area is measured after the scissor: 64x64 just qualifies, while 100x40 with 4000 pixels
    // does not.
    if (upright && (box.x1 - box.x0) * (box.y1 - box.y0) >= kMinHiderArea) hiders.push_back(box);
  }
  return hidden;
}

void QuadBatch::Submit(const ShaderProgram& shader, const Scissor& area, const ShaderProgram* rounded) {
  shader_ = &shader;
  rounded_ = rounded;
  // Other code may have changed GL state since the last frame, so the remembered program, scissor,
  // stencil level and blending are forgotten and set again on first use. Level -1 matches no real
  // level.
  used_ = nullptr;
  UseProgram(false);
  counters_ = {};
  boundTexture_ = 0;
  appliedScissor_.reset();
  appliedStencilLevel_ = -1;
  appliedBlend_.reset();
  glActiveTexture(GL_TEXTURE0);
  // Colour is weighted by source alpha, but alpha itself is added at full weight, so the target
  // gathers coverage: 0.5 over 0.5 gives 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const std::vector<bool> hidden = Hidden(area);
  std::size_t start = 0;
  // A mask changes what later quads may touch, so quads are reordered only between masks.
  for (std::size_t i = 0; i < quads_.size(); ++i) {
    if (quads_[i].kind == Kind::Draw) continue;
    DrawRange(start, i, area, hidden);
    DrawMask(quads_[i], area);
    start = i + 1;
  }
  DrawRange(start, quads_.size(), area, hidden);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  // Afterwards quads_ holds the older frame until Begin clears it, so each Submit needs its own
  // Begin.
  submitted_.swap(quads_);
  submittedWidth_ = width_;
  submittedHeight_ = height_;
}

void QuadBatch::DrawRange(std::size_t first, std::size_t last, const Scissor& area, const std::vector<bool>& hidden) {
  items_.clear();
  ordered_.clear();
  for (std::size_t i = first; i < last; ++i) {
    if (hidden[i]) continue;
    const Quad& quad = quads_[i];
    const Box box = BoundsOf(quad);
    // Positions count the quads kept in ordered_, not those in quads_, because hidden ones are
    // skipped.
    const std::size_t drawn = ordered_.size() / 4;
    ordered_.insert(ordered_.end(), quad.vertices.begin(), quad.vertices.end());
    // Without a rounded shader these quads fall back to the plain one and can merge with plain
    // quads.
    const bool rounded = quad.rounded && rounded_ != nullptr;
    if (!items_.empty() && items_.back().rounded == rounded && items_.back().texture == quad.texture &&
        items_.back().scissor == quad.scissor && items_.back().stencilLevel == quad.stencilLevel && items_.back().opaque == quad.opaque) {
      Item& item = items_.back();
      ++item.quads;
      // The joined box may cover gaps between its quads. That can report an overlap that is not
      // there, which costs a merge but keeps the order right.
      item.box = {std::min(item.box.x0, box.x0), std::min(item.box.y0, box.y0), std::max(item.box.x1, box.x1),
                  std::max(item.box.y1, box.y1)};
    } else {
      items_.push_back({rounded, quad.texture, quad.scissor, quad.stencilLevel, quad.opaque, drawn, 1, box, 0});
    }
  }
  if (items_.empty()) return;
  // Each item's depth: past every earlier item it overlaps, and one further past those of another
  // key. Items of one depth can then be drawn in any order of keys.
  const auto sameKey = [](const Item& a, const Item& b) {
    return a.rounded == b.rounded && a.texture == b.texture && a.scissor == b.scissor && a.stencilLevel == b.stencilLevel &&
           a.opaque == b.opaque;
  };
  // Comparing all pairs grows with the square of the items, so long lists keep their original
  // order by using the index as depth.
  const bool reorder = items_.size() <= kMaxReorderedItems;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    item.depth = reorder ? 0 : i;
    for (std::size_t j = 0; reorder && j < i; ++j) {
      const Item& earlier = items_[j];
      if (earlier.box.x1 <= item.box.x0 || item.box.x1 <= earlier.box.x0 || earlier.box.y1 <= item.box.y0 ||
          item.box.y1 <= earlier.box.y0) {
        continue;
      }
      // With A and C on one texture and B on another, B over A gets depth 1. If C touches neither
      // it stays at 0 and joins A, giving two draws in place of three; if C overlaps B it gets 2
      // and stays last.
      item.depth = std::max(item.depth, earlier.depth + (sameKey(earlier, item) ? 0 : 1));
    }
  }
  std::vector<std::size_t> order(items_.size());
  std::iota(order.begin(), order.end(), 0);
  // Depth leads so that overlaps keep their order, and the index comes last so that overlapping
  // items of one key do too.
  auto key = [this](std::size_t i) {
    const Item& item = items_[i];
    return std::make_tuple(item.depth, item.rounded, item.texture, item.scissor.enabled, item.scissor.x, item.scissor.y, item.scissor.width,
                           item.scissor.height, item.stencilLevel, item.opaque, i);
  };
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  // Runs of one key, each drawn from its quads laid end to end.
  run_.clear();
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Item& item = items_[order[k]];
    // Depth is left out of this test, so neighbours with one key share a run even across depths.
    if (k > 0 && !sameKey(items_[order[k - 1]], item)) {
      DrawItem(items_[order[k - 1]], area);
      run_.clear();
    }
    run_.insert(run_.end(), ordered_.begin() + static_cast<std::ptrdiff_t>(item.firstQuad * 4),
                ordered_.begin() + static_cast<std::ptrdiff_t>((item.firstQuad + item.quads) * 4));
  }
  // The loop draws a run when the next one starts, so the final run is still waiting here.
  DrawItem(items_[order.back()], area);
}

void QuadBatch::DrawMask(const Quad& mask, const Scissor& area) {
  UseProgram(false);
  ApplyScissor(mask.scissor, area);
  const bool up = mask.kind == Kind::StencilUp;
  // The quad touches only the stencil: where it is at its level going up, or one above coming down.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  // A push at level 0 turns 0 into 1 inside the mask, and the matching pop turns 1 back into 0.
  // Pixels at other values stay, so nested masks intersect.
  glStencilFunc(GL_EQUAL, up ? mask.stencilLevel : mask.stencilLevel + 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, up ? GL_INCR : GL_DECR);
  Upload(mask.vertices.data(), 1);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
  ++counters_.drawCalls;
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  appliedStencilLevel_ = -1;  // the test's state is no item's now
}

void QuadBatch::ApplyScissor(const Scissor& scissor, const Scissor& area) {
  Scissor s = area;
  if (scissor.enabled) {
    const int right = std::min(area.x + area.width, scissor.x + scissor.width);
    const int top = std::min(area.y + area.height, scissor.y + scissor.height);
    s.x = std::max(area.x, scissor.x);
    s.y = std::max(area.y, scissor.y);
    // glScissor rejects negative sizes, so rectangles that do not meet become an empty one. An
    // area from 0 to 100 and a scissor at 80 of width 50 give 80 with width 20.
    s.width = std::max(0, right - s.x);
    s.height = std::max(0, top - s.y);
  }
  if (appliedScissor_ && *appliedScissor_ == s) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(s.x, s.y, s.width, s.height);
  appliedScissor_ = s;
}

void QuadBatch::ApplyStencilLevel(int level) {
  if (level == appliedStencilLevel_) return;
  // Pixels pass where the stencil equals the level, meaning inside that many nested masks; level 0
  // draws without a test.
  if (level > 0) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, level, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  appliedStencilLevel_ = level;
}

void QuadBatch::UseProgram(bool rounded) {
  const ShaderProgram* program = rounded && rounded_ != nullptr ? rounded_ : shader_;
  // Vertex attributes belong to the program in use, so this has to run before Upload, which reads
  // their locations from used_.
  if (program == used_) return;
  program->Use(width_, height_);
  used_ = program;
}

void QuadBatch::DrawItem(const Item& item, const Scissor& area) {
  UseProgram(item.rounded);
  ApplyScissor(item.scissor, area);
  ApplyStencilLevel(item.stencilLevel);
  // appliedBlend_ tells whether blending is on, the opposite of opaque, so equal values mean that
  // the state is wrong for this item.
  if (!appliedBlend_ || *appliedBlend_ == item.opaque) {
    item.opaque ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
    appliedBlend_ = !item.opaque;
  }
  if (item.texture != boundTexture_) {
    glBindTexture(GL_TEXTURE_2D, item.texture);
    boundTexture_ = item.texture;
    ++counters_.textureBinds;
  }
  const std::size_t quads = run_.size() / 4;
  // The index buffer covers kMaxQuads quads, so a longer run is drawn in pieces; each piece is
  // uploaded to the start of the vertex buffer and can use the same indices.
  for (std::size_t done = 0; done < quads;) {
    const std::size_t n = std::min(kMaxQuads, quads - done);
    Upload(run_.data() + done * 4, n);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
    ++counters_.drawCalls;
    counters_.quads += static_cast<int>(n);
    done += n;
  }
}

void QuadBatch::Upload(const Vertex* vertices, std::size_t quads) {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  // Gives the buffer new storage on each call, so draws already issued keep the vertices they were
  // given.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(Vertex)), vertices, GL_STREAM_DRAW);
  glEnableVertexAttribArray(static_cast<GLuint>(used_->positionAttribute()));
  glVertexAttribPointer(static_cast<GLuint>(used_->positionAttribute()), 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(static_cast<GLuint>(used_->uvAttribute()));
  glVertexAttribPointer(static_cast<GLuint>(used_->uvAttribute()), 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(static_cast<GLuint>(used_->colorAttribute()));
  // The colour bytes are normalised, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(static_cast<GLuint>(used_->colorAttribute()), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, r)));
  // A negative location means the program has no such attribute, as may be the case for the plain
  // shader.
  if (used_->shapeAttribute() >= 0) {
    glEnableVertexAttribArray(static_cast<GLuint>(used_->shapeAttribute()));
    glVertexAttribPointer(static_cast<GLuint>(used_->shapeAttribute()), 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, shapeX)));
  }
  if (used_->radiusAttribute() >= 0) {
    glEnableVertexAttribArray(static_cast<GLuint>(used_->radiusAttribute()));
    glVertexAttribPointer(static_cast<GLuint>(used_->radiusAttribute()), 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, radius)));
  }
}

}  // namespace vitrina::render
