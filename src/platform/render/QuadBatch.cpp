#include "platform/render/QuadBatch.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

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
  vertices_.reserve(kMaxQuads * 4);
}

QuadBatch::~QuadBatch() {
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
}

void QuadBatch::Begin(const ShaderProgram& shader, int width, int height) {
  shader_ = &shader;
  shader.Use(width, height);
  counters_ = {};
  vertices_.clear();
  boundTexture_ = 0;
  texture_ = 0;
  scissor_ = appliedScissor_ = {};
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
}

void QuadBatch::Add(unsigned texture, const std::array<engine::Vec2, 4>& corners, engine::Vec2 uvLowerLeft, engine::Vec2 uvUpperRight,
                    engine::Color color) {
  if (texture != texture_ || scissor_ != appliedScissor_ || vertices_.size() >= kMaxQuads * 4) {
    Flush();
    texture_ = texture;
  }
  const std::uint8_t r = Channel(color.r), g = Channel(color.g), b = Channel(color.b), a = Channel(color.a);
  const std::array<engine::Vec2, 4> uvs{uvLowerLeft, engine::Vec2{uvUpperRight.x, uvLowerLeft.y}, uvUpperRight,
                                        engine::Vec2{uvLowerLeft.x, uvUpperRight.y}};
  for (int k = 0; k < 4; ++k) vertices_.push_back({corners[k].x, corners[k].y, uvs[k].x, uvs[k].y, r, g, b, a});
  ++counters_.quads;
}

void QuadBatch::SetScissor(const Scissor& scissor) { scissor_ = scissor; }

void QuadBatch::Flush() {
  if (!vertices_.empty()) {
    if (texture_ != boundTexture_) {
      glBindTexture(GL_TEXTURE_2D, texture_);
      boundTexture_ = texture_;
      ++counters_.textureBinds;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(static_cast<GLuint>(shader_->positionAttribute()));
    glVertexAttribPointer(static_cast<GLuint>(shader_->positionAttribute()), 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(static_cast<GLuint>(shader_->uvAttribute()));
    glVertexAttribPointer(static_cast<GLuint>(shader_->uvAttribute()), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(static_cast<GLuint>(shader_->colorAttribute()));
    glVertexAttribPointer(static_cast<GLuint>(shader_->colorAttribute()), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++counters_.drawCalls;
    vertices_.clear();
  }
  if (scissor_ != appliedScissor_) {
    if (scissor_.enabled) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(scissor_.x, scissor_.y, std::max(0, scissor_.width), std::max(0, scissor_.height));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    appliedScissor_ = scissor_;
  }
}

}  // namespace vitrina::render
