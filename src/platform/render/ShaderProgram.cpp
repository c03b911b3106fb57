/*
 * Turns one source text into a linked GL program. Build puts the text through Compile once per
 * stage, each time behind the same version line and defines plus a define naming the stage, then
 * links the two results. A failure at either step fills the optional error string and yields null,
 * so a caller that gets an object has a linked program. Location then answers uniform lookups from
 * a cache kept per program. Building, lookups and destruction all make GL calls, so they need the
 * context current.
 */
#include "platform/render/ShaderProgram.h"

#include <GLES3/gl3.h>

#include <vector>

namespace sky::render {
namespace {

GLuint Compile(GLenum stage, const std::string& text, std::string& log) {
  GLuint shader = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL may report a log length of 0, and the extra zeroed byte keeps the buffer a valid empty
    // string then.
    std::vector<char> buffer(size_t(length) + 1, 0);
    glGetShaderInfoLog(shader, length, nullptr, buffer.data());
    log = std::string(stage == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + buffer.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

std::unique_ptr<ShaderProgram> ShaderProgram::Build(std::string_view name, std::string_view source,
                                                    std::string_view defines, std::string* error) {
  const std::string head = "#version 300 es\nprecision highp float;\nprecision highp int;\n" + std::string(defines) +
                           "\n";
  // Keep line numbers in compiler messages matching the file.
  const std::string body = "#line 1\n" + std::string(source);
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, head + "#define VERTEX 1\n" + body, log);
  // Skipped when the vertex stage failed, so the log keeps that first message.
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, head + "#define FRAGMENT 1\n" + body, log) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (error) *error = "shader " + std::string(name) + " does not compile: " + log;
    return nullptr;
  }
  // From here the object owns the program, so returning null after a failed link deletes it
  // through the destructor.
  std::unique_ptr<ShaderProgram> p(new ShaderProgram());
  p->program_ = glCreateProgram();
  glAttachShader(p->program_, vs);
  glAttachShader(p->program_, fs);
  // Fixed attribute slots shared by every program, so one vertex layout serves them all.
  const char* attributes[] = {"a_position", "a_normal", "a_colour", "a_uv", "a_model0", "a_model1", "a_model2",
                              "a_model3", "a_tint"};
  // Must come before glLinkProgram, since bindings take effect at the next link. The model matrix
  // columns land in slots 4 to 7 and the tint in 8.
  for (GLuint i = 0; i < 9; ++i) glBindAttribLocation(p->program_, i, attributes[i]);
  glLinkProgram(p->program_);
  // An attached shader is just marked for deletion here and goes away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p->program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(p->program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> buffer(size_t(length) + 1, 0);
    glGetProgramInfoLog(p->program_, length, nullptr, buffer.data());
    if (error) *error = "shader " + std::string(name) + " does not link: " + buffer.data();
    return nullptr;
  }
  return p;
}

int ShaderProgram::Location(const std::string& uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  int location = glGetUniformLocation(program_, uniform.c_str());
  // A result of -1 is cached as well, so a missing uniform is asked for once.
  locations_.emplace(uniform, location);
  return location;
}

}  // namespace sky::render
