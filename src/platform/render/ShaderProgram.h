#pragma once

#include <memory>
#include <string>

namespace vitrina::render {

// The one GLSL ES program the renderer draws with: textured, colour-multiplied quads in screen
// pixels. Current context only.
class ShaderProgram {
 public:
  // Null with `error` set (the compiler's or linker's log) when it fails. `fragmentSource` replaces
  // the built-in fragment shader when not empty (for testing a shader that does not compile).
  static std::unique_ptr<ShaderProgram> Create(std::string& error, const std::string& fragmentSource = "");
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  unsigned program() const { return program_; }
  int positionAttribute() const { return position_; }
  int uvAttribute() const { return uv_; }
  int colorAttribute() const { return color_; }
  // Makes the program current, drawing into a target of `width` x `height` pixels.
  void Use(int width, int height) const;

 private:
  ShaderProgram() = default;

  unsigned program_ = 0;
  int position_ = -1;
  int uv_ = -1;
  int color_ = -1;
  int target_ = -1;
  int sampler_ = -1;
};

}  // namespace vitrina::render
