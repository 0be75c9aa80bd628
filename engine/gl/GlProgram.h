// Compiling and linking a GL program from full sources, shared by the renderer and the interface.
#pragma once
#include <string>

#include "engine/gl/GL.h"

namespace vz::gl {

// The shader, or 0 with the driver's log appended to `log`.
GLuint CompileShader(GLenum type, const std::string& source, std::string& log);

// The linked program, or 0 with "shader 'name' does not compile/link: ..." in `error`.
GLuint LinkProgram(const char* name, const std::string& vertex, const std::string& fragment, std::string* error);

}  // namespace vz::gl
