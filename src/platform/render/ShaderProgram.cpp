/*
 * Builds the GLSL programs that draw textured, tinted quads, plain or cut to a rounded outline.
 * Both factories go through Build, which compiles the two stages, links them and looks up the
 * attribute and uniform locations once. A failure at any stage puts the GL log into the caller's
 * error text and yields null. Use must run before drawing, and again when the target size changes,
 * because the vertex shaders divide by that size.
 */
#include "platform/render/ShaderProgram.h"

#include <GLES2/gl2.h>

#include <vector>

namespace vitrina::render {

namespace {

// Maps target pixels to clip space with the origin at the lower left: in a target 800 wide, x =
// 200 becomes 200 / 800 * 2 - 1 = -0.5.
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

// Rounded rectangles: each vertex also carries its place from the rectangle's centre and the
// rectangle's half size (aShape), and the corner radius (aRadius), all in target pixels. A
// fragment's coverage is how much of its pixel lies inside the rounded outline, from its signed
// distance to it, so edges and corners are smooth at any size or turn.
constexpr const char* kRoundedVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
attribute vec4 aShape;
attribute float aRadius;
uniform vec2 uTarget;
varying vec2 vUv;
varying vec4 vColor;
varying vec2 vLocal;
varying vec3 vBox;
void main() {
  gl_Position = vec4(aPosition / uTarget * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
  vLocal = aShape.xy;
  vBox = vec3(aShape.zw, aRadius);
}
)";

// `outside` is the signed distance to the outline in pixels, negative inside, and coverage falls
// from 1 to 0 across the pixel centred on it. With half size (50, 20) and radius 8, the edge point
// (50, 0) gives q = (8, -12), outside = 0 and coverage 0.5; (49, 0) gives outside = -1 and
// coverage 1; the square corner (50, 20) gives about 3.3 and coverage 0. Only alpha is scaled, so
// the colour itself is unchanged.
constexpr const char* kRoundedFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTexture;
varying vec2 vUv;
varying vec4 vColor;
varying vec2 vLocal;
varying vec3 vBox;
void main() {
  vec2 q = abs(vLocal) - vBox.xy + vBox.z;
  float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vBox.z;
  float coverage = clamp(0.5 - outside, 0.0, 1.0);
  gl_FragColor = texture2D(uTexture, vUv) * vColor * vec4(1.0, 1.0, 1.0, coverage);
}
)";

std::string Log(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte is kept, so an object without a log reads as an empty string.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
  program ? glGetProgramInfoLog(object, length, nullptr, text.data()) : glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string log(text.data());
  while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
  // Inner line breaks become spaces to keep the error on one line.
  for (char& c : log) {
    if (c == '\n') c = ' ';
  }
  return log;
}

// Returns 0 on failure, which GL never uses as a shader's name, so callers can test for it.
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
  return Build(kVertexShader, fragmentSource.empty() ? kFragmentShader : fragmentSource.c_str(), error);
}

std::unique_ptr<ShaderProgram> ShaderProgram::CreateRounded(std::string& error) {
  return Build(kRoundedVertexShader, kRoundedFragmentShader, error);
}

std::unique_ptr<ShaderProgram> ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (vertex == 0) return nullptr;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (fragment == 0) {
    // The vertex stage has already compiled and no program owns it yet, so it is released by hand.
    glDeleteShader(vertex);
    return nullptr;
  }
  // From here the object owns the program, so the early return on a failed link deletes it through
  // the destructor.
  std::unique_ptr<ShaderProgram> shader(new ShaderProgram());
  shader->program_ = glCreateProgram();
  glAttachShader(shader->program_, vertex);
  glAttachShader(shader->program_, fragment);
  glLinkProgram(shader->program_);
  // GL only marks an attached shader for deletion and frees it together with the program, so this
  // is valid before the link status is read.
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
  // GL reports -1 for a name the program does not use, which is how the plain program comes to
  // have no shape or radius attribute.
  shader->shape_ = glGetAttribLocation(shader->program_, "aShape");
  shader->radius_ = glGetAttribLocation(shader->program_, "aRadius");
  shader->target_ = glGetUniformLocation(shader->program_, "uTarget");
  shader->sampler_ = glGetUniformLocation(shader->program_, "uTexture");
  return shader;
}

ShaderProgram::~ShaderProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

// glUniform calls act on the current program, so glUseProgram has to come first. The sampler reads
// texture unit 0, where the quad's texture must be bound.
void ShaderProgram::Use(int width, int height) const {
  glUseProgram(program_);
  glUniform2f(target_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(sampler_, 0);
}

}  // namespace vitrina::render
