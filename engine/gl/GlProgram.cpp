// Compiling and linking GL programs.
#include "engine/gl/GlProgram.h"

#include <cstring>

#include "engine/gl/ProgramCache.h"

namespace vz::gl {

Dialect CurrentDialect() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version && std::strncmp(version, "OpenGL ES", 9) == 0 ? Dialect::Es : Dialect::Desktop;
}

std::string ShaderSource(const std::string& body, Dialect dialect, const std::string& defines) {
  std::string s = dialect == Dialect::Es ? "#version 300 es\n" : "#version 330 core\n";
  s += defines;
  // GLSL ES has no default float precision in fragment shaders; highp everywhere keeps both dialects
  // computing alike (a phone's mediump would band the fog and the shadows).
  s += "precision highp float;\nprecision highp int;\n";
  s += body;
  return s;
}

GLuint CompileShader(GLenum type, const std::string& source, std::string& log) {
  const char* p = source.c_str();
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {0};
    glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
    log += buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint LinkProgram(const char* name, const std::string& vertex, const std::string& fragment, std::string* error) {
  if (GLuint cached = programcache::Find(vertex, fragment)) return cached;
  std::string log;
  GLuint v = CompileShader(GL_VERTEX_SHADER, vertex, log);
  GLuint f = v ? CompileShader(GL_FRAGMENT_SHADER, fragment, log) : 0;
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (error) *error = std::string("shader '") + name + "' does not compile: " + log;
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {0};
    glGetProgramInfoLog(p, sizeof buf - 1, nullptr, buf);
    if (error) *error = std::string("shader '") + name + "' does not link: " + buf;
    glDeleteProgram(p);
    return 0;
  }
  programcache::Keep(p, vertex, fragment);
  return p;
}

}  // namespace vz::gl
