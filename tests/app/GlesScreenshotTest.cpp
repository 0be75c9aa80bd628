// The game drawn through an OpenGL ES 3.0 context (--gles, what phones have) looks as it does through
// desktop OpenGL 3.3: the same script's screenshot of the city, taken both ways under Xvfb, matches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "XvfbDisplay.h"
#include "tests/engine/core/RunCaptured.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

namespace fs = std::filesystem;

vz_test::Captured Vadazu(const std::string& args) {
  // In a sanitizer build the windowed game's leak check would report the system GL and D-Bus libraries'
  // allocations kept until exit (the driver is unloaded by then, so they cannot be told apart by name);
  // the game's own leaks are checked headless by the monkey test.
  return vz_test::RunCaptured(
      "cd '" VZ_SOURCE_DIR "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" '" VZ_BINARY_DIR "/app/vadazu' " +
      args + " 2>&1");
}

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
};

Picture Load(const fs::path& path) {
  Picture pic;
  int n = 0;
  unsigned char* px = stbi_load(path.c_str(), &pic.w, &pic.h, &n, 4);
  if (px) pic.rgba.assign(px, px + size_t(pic.w) * pic.h * 4);
  stbi_image_free(px);
  return pic;
}

TEST(GlesScreenshot, CityLooksTheSameThroughGles) {
  std::string why;
  if (!vz::testing::EnsureDisplay(&why)) GTEST_SKIP() << why;
  fs::path dir = fs::temp_directory_path() / ("vz-gles-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The first mission's start: the city (buildings, shadows, fog, sky, stickmen) under the HUD, the
  // on-screen controls and the briefing panel's text (the interface's shader and font atlas).
  const std::string body = "ad fill never\npref set Tutorial 0\npref set Quest 0\nscene MainScene\nrun 5\nscreenshot ";
  Picture pics[2];
  for (int es = 0; es < 2; ++es) {
    const std::string name = es ? "gles" : "desktop";
    const fs::path script = dir / (name + ".vzs"), shot = dir / (name + ".png");
    std::ofstream(script) << body << shot.string() << "\n";
    vz_test::Captured r = Vadazu(std::string(es ? "--gles " : "") + "--window 640x360 --script '" + script.string() +
                                 "' --prefs '" + (dir / (name + ".db")).string() + "'");
    ASSERT_EQ(r.code, 0) << name << ":\n" << r.out;
    // Each run really drew through the context it names (the renderer logs its GL version).
    EXPECT_EQ(r.out.find("Renderer: OpenGL ES") != std::string::npos, es == 1) << name << ":\n" << r.out;
    pics[es] = Load(shot);
    ASSERT_EQ(pics[es].w, 640) << name;
    ASSERT_EQ(pics[es].h, 360) << name;
  }
  // The same frame, up to rounding: a small mean difference, and few pixels off by more than a shade.
  const Picture &a = pics[0], &b = pics[1];
  double sum = 0;
  long far = 0, lit = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      int d = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
      sum += d;
      worst = std::max(worst, d);
    }
    if (worst > 24) ++far;
    if (a.rgba[i] + a.rgba[i + 1] + a.rgba[i + 2] > 60) ++lit;
  }
  const double pixels = double(a.w) * a.h;
  EXPECT_GT(lit, pixels / 2) << "the desktop picture is mostly dark: nothing to compare";
  EXPECT_LT(sum / (pixels * 3), 1.5) << "mean difference per channel; pictures in " << dir.string();
  EXPECT_LT(double(far) / pixels, 0.01) << "pixels that differ by more than 24 of 255; pictures in " << dir.string();
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
