// Compiling and linking a GL program, shared by the renderer and the interface; one shader source serves
// desktop GL and GLES.
#pragma once
#include <string>

#include "engine/gl/GL.h"

namespace vz::gl {

// The shading language of a context: GLSL 3.30 core on desktop GL 3.3, GLSL ES 3.00 on GLES 3.0.
enum class Dialect { Desktop, Es };

// The dialect of the current context, read from its GL_VERSION ("OpenGL ES 3.2 Mesa ..." is Es);
// Desktop when no context is current.
Dialect CurrentDialect();

// A full shader from a body written in the subset both dialects share: the dialect's #version line,
// then `defines` ("#define NAME\n" lines), then default precisions (required by GLSL ES, accepted and
// ignored by desktop GLSL), then the body.
std::string ShaderSource(const std::string& body, Dialect dialect, const std::string& defines = {});

// The shader, or 0 with the driver's log appended to `log`.
GLuint CompileShader(GLenum type, const std::string& source, std::string& log);

// The linked program, or 0 with "shader 'name' does not compile/link: ..." in `error`.
GLuint LinkProgram(const char* name, const std::string& vertex, const std::string& fragment, std::string* error);

}  // namespace vz::gl
