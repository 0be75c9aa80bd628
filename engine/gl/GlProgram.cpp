// Compiling and linking GL programs.
#include "engine/gl/GlProgram.h"

#include "engine/gl/ProgramCache.h"

namespace vz::gl {

// Turns vertex and fragment source into a linked program, asking the program cache first and
// handing it each newly linked program, so Save can write it for a later run; failures come back
// as 0, with the driver's log in the caller's string and the GL objects made on the way deleted.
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
  // The fragment shader is not tried after a failed vertex shader, so `log` holds the messages of
  // one stage.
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
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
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
