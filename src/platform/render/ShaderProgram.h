#pragma once

#include <memory>
#include <string>

namespace vitrina::render {

// A GLSL ES program the renderer draws with: textured, colour-multiplied quads in screen pixels,
// and (CreateRounded) the same cut to a rounded rectangle with smooth edges. Current context only.
class ShaderProgram {
 public:
  // Null with `error` set (the compiler's or linker's log) when it fails. `fragmentSource` replaces
  // the built-in fragment shader when not empty (for testing a shader that does not compile).
  static std::unique_ptr<ShaderProgram> Create(std::string& error, const std::string& fragmentSource = "");
  static std::unique_ptr<ShaderProgram> CreateRounded(std::string& error);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  unsigned program() const { return program_; }
  int positionAttribute() const { return position_; }
  int uvAttribute() const { return uv_; }
  int colorAttribute() const { return color_; }
  // -1 in a program that draws plain quads.
  int shapeAttribute() const { return shape_; }
  int radiusAttribute() const { return radius_; }
  // Makes the program current, drawing into a target of `width` x `height` pixels.
  void Use(int width, int height) const;

 private:
  ShaderProgram() = default;
  static std::unique_ptr<ShaderProgram> Build(const char* vertexSource, const char* fragmentSource, std::string& error);

  unsigned program_ = 0;
  int position_ = -1;
  int uv_ = -1;
  int color_ = -1;
  int shape_ = -1;
  int radius_ = -1;
  int target_ = -1;
  int sampler_ = -1;
};

}  // namespace vitrina::render
