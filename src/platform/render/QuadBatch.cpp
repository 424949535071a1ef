#include "platform/render/QuadBatch.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "platform/render/ShaderProgram.h"

namespace vitrina::render {

namespace {

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

QuadBatch::QuadBatch() {
  std::vector<std::uint16_t> indices;
  indices.reserve(kMaxQuads * 6);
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

void QuadBatch::Begin(const ShaderProgram& shader, int width, int height, const ShaderProgram* rounded) {
  shader_ = &shader;
  rounded_ = rounded;
  width_ = width;
  height_ = height;
  used_ = nullptr;
  UseProgram(false);
  counters_ = {};
  vertices_.clear();
  items_.clear();
  boundTexture_ = 0;
  scissor_ = appliedScissor_ = {};
  stencilLevel_ = appliedStencilLevel_ = 0;
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
}

void QuadBatch::Add(unsigned texture, const std::array<engine::Vec2, 4>& corners, engine::Vec2 uvLowerLeft, engine::Vec2 uvUpperRight,
                    engine::Color color) {
  const std::uint8_t r = Channel(color.r), g = Channel(color.g), b = Channel(color.b), a = Channel(color.a);
  const std::array<engine::Vec2, 4> uvs{uvLowerLeft, engine::Vec2{uvUpperRight.x, uvLowerLeft.y}, uvUpperRight,
                                        engine::Vec2{uvLowerLeft.x, uvUpperRight.y}};
  std::array<Vertex, 4> quad{};
  for (std::size_t k = 0; k < 4; ++k) quad[k] = {corners[k].x, corners[k].y, uvs[k].x, uvs[k].y, r, g, b, a};
  Push(false, texture, quad);
}

void QuadBatch::AddRounded(unsigned texture, const std::array<engine::Vec2, 4>& corners, engine::Vec2 uvLowerLeft,
                           engine::Vec2 uvUpperRight, engine::Color color, float radius) {
  // The rectangle's sides: along from corner 0 to 1 and up from 0 to 3.
  const engine::Vec2 along = corners[1] - corners[0], up = corners[3] - corners[0];
  const float width = std::hypot(along.x, along.y), height = std::hypot(up.x, up.y);
  if (width <= 0 || height <= 0) return;
  // One pixel more on every side, for the outline's smooth fall-off.
  constexpr float kPad = 1;
  const engine::Vec2 a = along * (kPad / width), u = up * (kPad / height);
  const engine::Vec2 du{(uvUpperRight.x - uvLowerLeft.x) * kPad / width, (uvUpperRight.y - uvLowerLeft.y) * kPad / height};
  const float hw = width / 2, hh = height / 2;
  radius = std::clamp(radius, 0.0f, std::min(hw, hh));
  const std::uint8_t r = Channel(color.r), g = Channel(color.g), b = Channel(color.b), al = Channel(color.a);
  // Corner k lies on the side given by the signs: x from left (-1) to right, y from bottom (-1) to top.
  constexpr std::array<int, 4> sx{-1, 1, 1, -1}, sy{-1, -1, 1, 1};
  std::array<Vertex, 4> quad{};
  for (std::size_t k = 0; k < 4; ++k) {
    const engine::Vec2 p = corners[k] + a * static_cast<float>(sx[k]) + u * static_cast<float>(sy[k]);
    const float uvx = (sx[k] < 0 ? uvLowerLeft.x - du.x : uvUpperRight.x + du.x);
    const float uvy = (sy[k] < 0 ? uvLowerLeft.y - du.y : uvUpperRight.y + du.y);
    quad[k] = {p.x, p.y, uvx, uvy, r, g, b, al, sx[k] * (hw + kPad), sy[k] * (hh + kPad), hw, hh, radius};
  }
  Push(rounded_ != nullptr, texture, quad);
}

void QuadBatch::Push(bool rounded, unsigned texture, const std::array<Vertex, 4>& quad) {
  float x0 = quad[0].x, x1 = x0, y0 = quad[0].y, y1 = y0;
  for (const Vertex& v : quad) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  const std::size_t index = vertices_.size() / 4;
  if (!items_.empty() && items_.back().rounded == rounded && items_.back().texture == texture && items_.back().scissor == scissor_ &&
      items_.back().stencilLevel == stencilLevel_) {
    Item& item = items_.back();
    ++item.quads;
    item.x0 = std::min(item.x0, x0);
    item.y0 = std::min(item.y0, y0);
    item.x1 = std::max(item.x1, x1);
    item.y1 = std::max(item.y1, y1);
  } else {
    items_.push_back({rounded, texture, scissor_, stencilLevel_, index, 1, x0, y0, x1, y1, 0});
  }
  vertices_.insert(vertices_.end(), quad.begin(), quad.end());
  ++counters_.quads;
}

void QuadBatch::Flush() {
  if (items_.empty()) return;
  // Each item's depth: past every earlier item it overlaps, and one further past those of another
  // texture or scissor. Items of one depth can then be drawn in any order of keys.
  const bool reorder = items_.size() <= kMaxReorderedItems;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    item.depth = reorder ? 0 : i;
    for (std::size_t j = 0; reorder && j < i; ++j) {
      const Item& earlier = items_[j];
      if (earlier.x1 <= item.x0 || item.x1 <= earlier.x0 || earlier.y1 <= item.y0 || item.y1 <= earlier.y0) continue;
      const bool sameKey = earlier.rounded == item.rounded && earlier.texture == item.texture && earlier.scissor == item.scissor &&
                           earlier.stencilLevel == item.stencilLevel;
      item.depth = std::max(item.depth, earlier.depth + (sameKey ? 0 : 1));
    }
  }
  std::vector<std::size_t> order(items_.size());
  std::iota(order.begin(), order.end(), 0);
  auto key = [this](std::size_t i) {
    const Item& item = items_[i];
    return std::make_tuple(item.depth, item.rounded, item.texture, item.scissor.enabled, item.scissor.x, item.scissor.y, item.scissor.width,
                           item.scissor.height, item.stencilLevel, i);
  };
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });

  ordered_.clear();
  std::size_t runStart = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Item& item = items_[order[k]];
    if (k > 0) {
      const Item& previous = items_[order[k - 1]];
      if (previous.rounded != item.rounded || previous.texture != item.texture || previous.scissor != item.scissor ||
          previous.stencilLevel != item.stencilLevel) {
        Draw(previous, runStart, ordered_.size() / 4 - runStart);
        runStart = ordered_.size() / 4;
      }
    }
    ordered_.insert(ordered_.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(item.firstQuad * 4),
                    vertices_.begin() + static_cast<std::ptrdiff_t>((item.firstQuad + item.quads) * 4));
  }
  const Item& last = items_[order.back()];
  Draw(last, runStart, ordered_.size() / 4 - runStart);
  vertices_.clear();
  items_.clear();
}

void QuadBatch::PushStencilMask(const std::array<engine::Vec2, 4>& corners, int level) { WriteStencil(corners, level, true); }

void QuadBatch::PopStencilMask(const std::array<engine::Vec2, 4>& corners, int level) { WriteStencil(corners, level, false); }

void QuadBatch::WriteStencil(const std::array<engine::Vec2, 4>& corners, int level, bool up) {
  Flush();
  UseProgram(false);
  ApplyScissor(scissor_);
  // The quad touches only the stencil: where it is at `level` going up, or one above coming down.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glStencilFunc(GL_EQUAL, up ? level : level + 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, up ? GL_INCR : GL_DECR);
  std::array<Vertex, 4> quad{};
  for (std::size_t k = 0; k < 4; ++k) quad[k] = {corners[k].x, corners[k].y, 0, 0, 255, 255, 255, 255};
  Upload(quad.data(), 1);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
  ++counters_.drawCalls;
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  appliedStencilLevel_ = -1;  // the test's state is no item's now
}

void QuadBatch::ApplyScissor(const Scissor& scissor) {
  if (scissor == appliedScissor_) return;
  if (scissor.enabled) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor.x, scissor.y, std::max(0, scissor.width), std::max(0, scissor.height));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  appliedScissor_ = scissor;
}

void QuadBatch::UseProgram(bool rounded) {
  const ShaderProgram* program = rounded ? rounded_ : shader_;
  if (program == used_) return;
  program->Use(width_, height_);
  used_ = program;
}

void QuadBatch::Draw(const Item& item, std::size_t firstQuad, std::size_t quads) {
  const unsigned texture = item.texture;
  const int stencilLevel = item.stencilLevel;
  UseProgram(item.rounded);
  ApplyScissor(item.scissor);
  if (stencilLevel != appliedStencilLevel_) {
    if (stencilLevel > 0) {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GL_EQUAL, stencilLevel, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    } else {
      glDisable(GL_STENCIL_TEST);
    }
    appliedStencilLevel_ = stencilLevel;
  }
  if (texture != boundTexture_) {
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture_ = texture;
    ++counters_.textureBinds;
  }
  for (std::size_t done = 0; done < quads;) {
    const std::size_t n = std::min(kMaxQuads, quads - done);
    Upload(ordered_.data() + (firstQuad + done) * 4, n);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
    ++counters_.drawCalls;
    done += n;
  }
}

void QuadBatch::Upload(const Vertex* vertices, std::size_t quads) {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(Vertex)), vertices, GL_STREAM_DRAW);
  glEnableVertexAttribArray(static_cast<GLuint>(used_->positionAttribute()));
  glVertexAttribPointer(static_cast<GLuint>(used_->positionAttribute()), 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(static_cast<GLuint>(used_->uvAttribute()));
  glVertexAttribPointer(static_cast<GLuint>(used_->uvAttribute()), 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(static_cast<GLuint>(shader_->colorAttribute()));
  glVertexAttribPointer(static_cast<GLuint>(used_->colorAttribute()), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, r)));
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
