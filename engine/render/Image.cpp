// PNG writing for screenshots; the one place stb_image_write's implementation is compiled.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace vz::gfx {

namespace {
// Encodes an RGBA picture as PNG in memory, then puts it on disk under the requested name.
// WritePng hands Append to the encoder, which calls it with chunks of output that pile up in one
// byte vector. The file is touched only once encoding has succeeded, and every failure goes
// through one helper that logs the reason, fills the optional error and returns false.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    LogWarning("PNG ", path, " not written: ", why);
    return false;
  };
  if (width <= 0 || height <= 0 || !rgba) return fail("empty picture");
  std::vector<unsigned char> png;
  // The last argument is the row stride in bytes, so rows must be tightly packed: a 100-pixel-wide
  // picture has 400 bytes per row.
  if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba, width * 4)) return fail("encoding failed");
  // Write beside the target, then rename: a failed write never leaves half a picture under the name.
  std::string tmp = path + ".part";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return fail(std::strerror(errno));
    f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!f) return fail("write failed");
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return fail(std::strerror(errno));
  }
  return true;
}

}  // namespace vz::gfx
