/*
 * Builds and owns the GL program that draws textured, tinted quads. Create compiles the two shader
 * stages, links them and looks up the attribute and uniform locations, passing any failure back as
 * the driver's log text on one line. Use then selects the program and sets its uniforms, and the
 * destructor deletes it.
 */
#include "platform/render/ShaderProgram.h"

#include <GLES2/gl2.h>

#include <vector>

namespace vitrina::render {

namespace {

// Maps pixels to clip space: with a target 800 wide, x = 0 gives -1, x = 400 gives 0 and x = 800
// gives 1. Y is scaled the same way without a flip, so y = 0 lands at -1.
constexpr const char* kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uTarget;
varying vec2 vUv;
varying vec4 vColor;
void main() {
  gl_Position = vec4(aPosition / uTarget * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
  gl_FragColor = texture2D(uTexture, vUv) * vColor;
}
)";

std::string Log(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so that an absent log (length 0) still reads as an empty, terminated
  // string.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
  program ? glGetProgramInfoLog(object, length, nullptr, text.data()) : glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string log(text.data());
  while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
  for (char& c : log) {
    if (c == '\n') c = ' ';
  }
  return log;
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string("the ") + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile: " + Log(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Create(std::string& error, const std::string& fragmentSource) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  if (vertex == 0) return nullptr;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource.empty() ? kFragmentShader : fragmentSource.c_str(), error);
  if (fragment == 0) {
    glDeleteShader(vertex);
    return nullptr;
  }
  std::unique_ptr<ShaderProgram> shader(new ShaderProgram());
  shader->program_ = glCreateProgram();
  glAttachShader(shader->program_, vertex);
  glAttachShader(shader->program_, fragment);
  glLinkProgram(shader->program_);
  // A shader attached to a program is only marked by glDeleteShader; GL frees it together with the
  // program, whether or not the link succeeded.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(shader->program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "the shader program does not link: " + Log(shader->program_, true);
    return nullptr;
  }
  shader->position_ = glGetAttribLocation(shader->program_, "aPosition");
  shader->uv_ = glGetAttribLocation(shader->program_, "aUv");
  shader->color_ = glGetAttribLocation(shader->program_, "aColor");
  shader->target_ = glGetUniformLocation(shader->program_, "uTarget");
  shader->sampler_ = glGetUniformLocation(shader->program_, "uTexture");
  return shader;
}

ShaderProgram::~ShaderProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

void ShaderProgram::Use(int width, int height) const {
  // Must come first, since glUniform calls write to the program that is current.
  glUseProgram(program_);
  glUniform2f(target_, static_cast<float>(width), static_cast<float>(height));
  // The sampler holds a texture unit, not a texture name: the quad's texture has to be bound to
  // unit 0.
  glUniform1i(sampler_, 0);
}

}  // namespace vitrina::render
