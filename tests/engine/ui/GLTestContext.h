// A GL 3.3 context for interface tests: a hidden SDL window on the process's own Xvfb,
// and an offscreen target whose pixels the tests read back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vz::ui::test {

class GLTestContext {
 public:
  // es: an OpenGL ES 3.0 context, as on the phones, instead of desktop 3.3 core.
  explicit GLTestContext(bool es = false);
  ~GLTestContext();
  GLTestContext(const GLTestContext&) = delete;
  GLTestContext& operator=(const GLTestContext&) = delete;

  bool ok() const { return ok_; }
  // Why there is no context (tests skip with it).
  const std::string& skipReason() const { return reason_; }

  // Makes a w x h colour target current (recreated when the size changes) and sets the viewport.
  void BindTarget(int w, int h);
  // The target's pixels, RGBA8, rows top to bottom.
  std::vector<uint8_t> ReadPixels() const;
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  bool ok_ = false;
  std::string reason_;
  void* window_ = nullptr;
  void* context_ = nullptr;
  uint32_t fbo_ = 0, color_ = 0;
  int w_ = 0, h_ = 0;
};

// Pixel helpers over a ReadPixels result.
struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  const uint8_t* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
  // Pixels in [x0, x1) x [y0, y1) whose colour differs from the background by more than tol in any channel.
  int CountDiffering(int x0, int y0, int x1, int y1, const uint8_t bg[3], int tol = 24) const;
};

}  // namespace vz::ui::test
