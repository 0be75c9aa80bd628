// The renderer drawing for real (Mesa's software GL, on a private Xvfb when there is no display).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "GlWindow.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

using namespace vz;
using namespace vz::gfx;

namespace {

// Draws small scenes with a real renderer and checks the colours that come out at chosen pixels.
// The tests share one window and renderer, and are skipped when these cannot be made. A typical
// test begins a frame, sets the environment, submits items, renders one or more cameras, ends the
// frame and reads the pixels back. World points are turned into pixel positions with the same
// camera description that drew them, so the checks follow the camera. The last test instead lets a
// world's tick produce the frame from scene components.
constexpr int kW = 320, kH = 180;

// One window and renderer for the process; each test builds its own frame.
struct Gl {
  static vz::testing::GlWindow& Get() { return vz::testing::GlWindow::Get(kW, kH); }
};

#define NEED_GL()                            \
  auto& gl = Gl::Get();                      \
  if (!gl.renderer) GTEST_SKIP() << gl.skip; \
  Renderer& r = *gl.renderer;                \
  (void)r

struct Rgb {
  float r, g, b;
};

struct Picture {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  // Rows run from the top with four bytes per pixel, so (10, 2) in a picture 320 wide starts at
  // byte (2 * 320 + 10) * 4 = 2600. Coordinates outside the picture are clamped to its edge, which
  // needs a width and height of at least 1. Channels come back as 0 to 255, not 0 to 1.
  Rgb At(int x, int yFromTop) const {
    x = std::clamp(x, 0, w - 1);
    yFromTop = std::clamp(yFromTop, 0, h - 1);
    const uint8_t* p = &px[(size_t(yFromTop) * size_t(w) + size_t(x)) * 4];
    return Rgb{float(p[0]), float(p[1]), float(p[2])};
  }
  Rgb Centre() const { return At(w / 2, h / 2); }
};

Picture Read(Renderer& r) {
  Picture p;
  // EXPECT and not ASSERT, because a fatal assertion can stand only in a function returning void.
  EXPECT_TRUE(r.ReadPixels(p.px, p.w, p.h));
  return p;
}

// Scales first and translates second, so p is where the mesh origin lands whatever the scale.
Mat4 At(const Vec3& p, const Vec3& s = Vec3(1)) { return glm::scale(glm::translate(Mat4(1), p), s); }

// Where a world point lands on screen, in pixels from the top-left.
glm::ivec2 Project(const CameraDesc& cam, const Vec3& p, int w = kW, int h = kH) {
  // Valid for a camera that fills the whole w by h picture and a point in front of it, since
  // dividing by c.w mirrors points behind the eye. After the division x and y run from -1 to 1; y
  // is flipped because rows count downwards. For example n.x = 0.5 gives column 240 of 320.
  Vec4 c = cam.ProjectionMatrix(float(w) / float(h)) * cam.ViewMatrix() * Vec4(p, 1);
  Vec3 n = Vec3(c) / c.w;
  return {int((n.x * 0.5f + 0.5f) * float(w)), int((0.5f - n.y * 0.5f) * float(h))};
}

// An unlit material keeps the sun out of the result, so tests can compare pixels with the colour
// they passed in.
MaterialId Solid(Renderer& r, const Color& c, bool unlit = false) {
  Material m;
  m.colour = c;
  m.unlit = unlit;
  return r.CreateMaterial(m);
}

// Replaces the sky with one known colour, so a background pixel has a predictable value.
CameraDesc PlainCamera(const Vec3& eye, const Vec3& target, const Color& clear = Color(0, 0, 0, 1)) {
  CameraDesc c = CameraDesc::LookAt(eye, target);
  c.sky = false;
  c.clearColour = clear;
  return c;
}

Environment NoFog() {
  Environment e;
  e.fog = false;
  return e;
}

TEST(RenderGl, RedBoxAtTheCentreAndAnUprightScreenshot) {
  NEED_GL();
  MaterialId red = Solid(r, Color(0.9f, 0.1f, 0.1f));
  MaterialId green = Solid(r, Color(0.1f, 0.9f, 0.1f), true);
  CameraDesc cam = CameraDesc::LookAt({0, 0, -5}, {0, 0, 0});
  Environment env = NoFog();
  env.sunDirection = glm::normalize(Vec3(0.2f, -0.5f, 1));  // from behind the camera onto the face it sees
  r.BeginFrame(kW, kH);
  r.SetEnvironment(env);
  r.Submit(r.ShapeMesh(Shape::Box), red, At({0, 0, 0}));
  r.Submit(r.ShapeMesh(Shape::Box), green, At({0, 1.6f, 0}, Vec3(0.5f)));
  r.RenderCamera(cam);
  r.EndFrame();
  Picture p = Read(r);
  Rgb c = p.Centre();
  EXPECT_GT(c.r, 170) << c.r << "," << c.g << "," << c.b;
  EXPECT_LT(c.g, c.r * 0.4f);
  EXPECT_LT(c.b, c.r * 0.4f);

  // Per process: a second run of the suite at the same time must not read this run's picture.
  std::string path = std::string(VZ_BINARY_DIR) + "/render_gl_screenshot-" + std::to_string(::getpid()) + ".png";
  ASSERT_TRUE(r.SaveScreenshot(path));
  int w, h, n;
  uint8_t* png = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_TRUE(png);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  // The green box is above the red one: in the file's upper half.
  glm::ivec2 g = Project(cam, {0, 1.6f, 0});
  ASSERT_LT(g.y, kH / 2);
  const uint8_t* q = &png[(size_t(g.y) * size_t(w) + size_t(g.x)) * 4];
  EXPECT_GT(q[1], 150);
  EXPECT_LT(q[0], 80);
  EXPECT_EQ(q[3], 255);
  stbi_image_free(png);
  std::remove(path.c_str());
}

TEST(RenderGl, SecondCameraDrawsOnlyInsideItsViewport) {
  NEED_GL();
  const uint32_t kMapLayer = 1u << 6;
  MaterialId red = Solid(r, Color(1, 0, 0), true);
  r.BeginFrame(kW, kH);
  r.SetEnvironment(NoFog());
  // A large red plate seen only by the corner camera.
  r.Submit(r.ShapeMesh(Shape::Box), red, At({0, 0, 0}, Vec3(30, 0.1f, 30)), Color::White(), kMapLayer);
  CameraDesc main = PlainCamera({0, 5, -10}, {0, 0, 0}, Color(0, 0, 1, 1));
  // The plate is on the map layer, so the main camera has nothing to draw and its whole area shows
  // the blue clear colour.
  main.cullingMask = ~kMapLayer;
  CameraDesc map = PlainCamera({0, 20, 0}, {0, 0, 0}, Color(0, 1, 0, 1));
  map.rotation = LookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1));
  map.projection = Projection::Orthographic;
  map.orthographicSize = 5;
  map.viewport = {kW - 80, kH - 60, 80, 60};  // upper right, origin bottom-left
  map.depth = 1;
  map.cullingMask = kMapLayer;
  // The map is listed first on purpose: its depth must make it draw last, or the main camera's
  // full-window clear would cover it.
  CameraDesc cams[] = {map, main};
  r.RenderCameras(cams);
  r.EndFrame();
  Picture p = Read(r);
  // The map covers columns 240 to 319 and the top 60 rows. The samples are its centre (280, 30), a
  // point 20 pixels to its left and one 30 rows below its lower edge.
  Rgb inside = p.At(kW - 40, 30), outside = p.At(kW - 100, 30), below = p.At(kW - 40, 90);
  EXPECT_GT(inside.r, 200) << inside.r << "," << inside.g << "," << inside.b;
  EXPECT_LT(inside.b, 40);
  EXPECT_GT(outside.b, 200);
  EXPECT_LT(outside.r, 40);
  EXPECT_GT(below.b, 200);
  // A depth-only corner camera keeps the colour underneath and draws over it.
  r.BeginFrame(kW, kH);
  r.Submit(r.ShapeMesh(Shape::Box), red, At({0, 0, 0}, Vec3(1, 0.1f, 1)), Color::White(), kMapLayer);
  // The plate is now 1 wide instead of 30, so part of the corner stays bare. Blue there shows that
  // the colour was kept; the map's own green would mean it had been cleared.
  map.clear = ClearMode::DepthOnly;
  CameraDesc again[] = {main, map};
  r.RenderCameras(again);
  r.EndFrame();
  p = Read(r);
  EXPECT_GT(p.At(kW - 40, 30).r, 200);  // the small plate at the view's centre
  EXPECT_GT(p.At(kW - 75, 5).b, 200);   // the rest of the corner shows the main camera's blue
}

TEST(RenderGl, FogTintsFarObjects) {
  NEED_GL();
  Environment env;
  env.fog = true;
  env.fogStart = 20;
  env.fogEnd = 150;
  env.fogColour = Color(0.5f, 0.5f, 0.5f);
  MaterialId red = Solid(r, Color(1, 0, 0), true);
  CameraDesc cam = PlainCamera({0, 0, 0}, {0, 0, 1}, Color(0, 0, 0, 1));
  cam.shadows = false;
  r.BeginFrame(kW, kH);
  r.SetEnvironment(env);
  r.Submit(r.ShapeMesh(Shape::Box), red, At({-2, 0, 10}, Vec3(1.5f)));
  r.Submit(r.ShapeMesh(Shape::Box), red, At({25, 0, 130}, Vec3(15)));
  r.RenderCamera(cam);
  r.EndFrame();
  Picture p = Read(r);
  glm::ivec2 nearPx = Project(cam, {-2, 0, 10}), farPx = Project(cam, {25, 0, 130});
  Rgb n = p.At(nearPx.x, nearPx.y), f = p.At(farPx.x, farPx.y);
  EXPECT_GT(n.r, 240);
  EXPECT_LT(n.g, 10);
  EXPECT_NEAR(f.g, 0.5f * 255 * (110.0f / 130.0f), 25) << f.r << "," << f.g << "," << f.b;  // mostly fog
  EXPECT_GT(f.r, f.g);                                                                      // still a little red
}

// Seen from high up, past the ground's far edge the sky shows below the horizon; with fog it must be the
// fog's colour, as the fogged ground beside it is, or the edge shows as a seam. Above the horizon it is sky.
TEST(RenderGl, SkyBelowTheHorizonTakesTheFogColour) {
  NEED_GL();
  Environment env;
  env.fogColour = Color(0.2f, 0.8f, 0.3f);
  env.skyGround = Color(0.6f, 0.1f, 0.1f);
  env.skyHorizon = Color(0.1f, 0.1f, 0.9f);
  env.skyTop = Color(0.1f, 0.1f, 0.9f);
  env.sunDirection = glm::normalize(Vec3(0, -1, 1));
  CameraDesc cam = CameraDesc::LookAt({0, 120, 0}, {0, 120, 100});
  auto frame = [&](bool fog) {
    env.fog = fog;
    r.BeginFrame(kW, kH);
    r.SetEnvironment(env);
    r.RenderCamera(cam);
    r.EndFrame();
    return Read(r);
  };
  Picture fogged = frame(true), clear = frame(false);
  Rgb below = fogged.At(kW / 2, kH - 10), above = fogged.At(kW / 2, 10), bare = clear.At(kW / 2, kH - 10);
  EXPECT_NEAR(below.r, 0.2f * 255, 4);
  EXPECT_NEAR(below.g, 0.8f * 255, 4);
  EXPECT_GT(above.b, 200);  // the sky itself is untouched
  EXPECT_GT(bare.r, 120);   // without fog the sky's own ground colour
  EXPECT_LT(bare.g, 60);
}

TEST(RenderGl, ShadowDarkensTheGroundUnderABox) {
  NEED_GL();
  MaterialId ground = Solid(r, Color(0.8f, 0.8f, 0.8f));
  MaterialId box = Solid(r, Color(0.8f, 0.3f, 0.2f));
  Environment env = NoFog();
  env.sunDirection = glm::normalize(Vec3(0.05f, -1, 0.02f));
  env.shadowStrength = 1;
  CameraDesc cam = PlainCamera({0, 6, -8}, {0, 0, 0});
  cam.hasFocus = true;
  // Renders the same scene twice with only the shadow switch changed, so a difference between the
  // two pictures comes from shadows.
  auto frame = [&](bool shadows) {
    env.shadows = shadows;
    r.BeginFrame(kW, kH);
    r.SetEnvironment(env);
    r.Submit(r.ShapeMesh(Shape::Plane), ground, At({0, 0, 0}, Vec3(40, 1, 40)));
    r.Submit(r.ShapeMesh(Shape::Box), box, At({0, 3, 0}, Vec3(1.5f)));
    r.RenderCamera(cam);
    r.EndFrame();
    return Read(r);
  };
  Picture lit = frame(false), shaded = frame(true);
  // The sun is nearly overhead: the shadow lies about 0.15 m beside the point under the box.
  glm::ivec2 under = Project(cam, {-0.15f, 0, -0.06f}), open = Project(cam, {3, 0, 0});
  Rgb s = shaded.At(under.x, under.y), o = shaded.At(open.x, open.y), l = lit.At(under.x, under.y);
  // A ratio rather than a fixed level: if open ground reads 200, the shadowed spot must be under
  // 150.
  EXPECT_LT(s.r, o.r * 0.75f) << "shadowed " << s.r << " open " << o.r;
  // Compares two different spots, one from each picture. That works because the ground is flat, of
  // one colour and lit by a directional sun.
  EXPECT_NEAR(o.r, l.r, 6);  // away from the box nothing changes
  EXPECT_GT(l.r, s.r + 30);  // without shadows the same spot is lit
}

// A wall in the sun must look the same with shadows as without: the map must not shadow a face with
// itself (acne), however low the sun grazes it.
TEST(RenderGl, ASunlitWallHasNoAcneAtAnyAngle) {
  NEED_GL();
  MaterialId wall = Solid(r, Color(0.85f, 0.75f, 0.7f));
  CameraDesc cam = PlainCamera({-6, 6, -22}, {0, 8, 0});
  cam.hasFocus = true;
  cam.focus = Vec3(0, 0, -10);
  struct Case {
    float fromNormal, elevation;  // degrees between the sun and the wall's normal across, and above the ground
  };
  for (Case c : {Case{20, 30}, Case{50, 50}, Case{70, 40}, Case{82, 20}, Case{-75, 60}}) {
    float a = glm::radians(c.fromNormal), e = glm::radians(c.elevation);
    // The wall faces -z; the sun shines toward +z, turned about the vertical.
    Vec3 toward(std::sin(a) * std::cos(e), std::sin(e), -std::cos(a) * std::cos(e));
    Environment env = NoFog();
    env.sunDirection = -toward;
    env.shadowStrength = 1;
    env.shadowDistance = 45;
    auto frame = [&](bool shadows) {
      env.shadows = shadows;
      r.BeginFrame(kW, kH);
      r.SetEnvironment(env);
      r.Submit(r.ShapeMesh(Shape::Box), wall, At({0, 8, 0}, Vec3(20, 16, 10)));
      r.RenderCamera(cam);
      r.EndFrame();
      return Read(r);
    };
    Picture plain = frame(false), shaded = frame(true);
    int worst = 0, samples = 0;
    for (float x = -9; x <= 9; x += 0.25f)
      for (float y = 0.5f; y <= 15.5f; y += 0.25f) {
        glm::ivec2 q = Project(cam, {x, y, -5.01f});
        Rgb u = plain.At(q.x, q.y), v = shaded.At(q.x, q.y);
        worst = std::max(worst, int(std::fabs(u.r - v.r) + std::fabs(u.g - v.g) + std::fabs(u.b - v.b)));
        samples++;
      }
    EXPECT_GT(samples, 1000);
    EXPECT_LE(worst, 6) << "sun " << c.fromNormal << " degrees off the normal, " << c.elevation << " high";
  }
}

// A figure's limb standing on the ground casts a shadow that starts at its foot and runs its length:
// no gap under the foot (the shadow floating away), none along the thin limb.
TEST(RenderGl, AThinLimbsShadowStartsAtItsFoot) {
  NEED_GL();
  MaterialId ground = Solid(r, Color(0.8f, 0.8f, 0.8f));
  MaterialId black = Solid(r, Color(0.05f, 0.05f, 0.05f));
  Environment env = NoFog();
  env.sunDirection = glm::normalize(Vec3(1, -1.2f, 0.0f));  // the shadow runs along +x
  env.shadowStrength = 1;
  env.shadows = true;
  env.shadowDistance = 45;
  CameraDesc cam = PlainCamera({1.0f, 5, -2.5f}, {1.0f, 0, 0});
  cam.hasFocus = true;
  r.BeginFrame(kW, kH);
  r.SetEnvironment(env);
  r.Submit(r.ShapeMesh(Shape::Plane), ground, At({0, 0, 0}, Vec3(40, 1, 40)), Color::White(), ~0u, false);
  r.SubmitLimb({0, 0, 0}, {0, 1.8f, 0}, 0.065f, black);
  r.RenderCamera(cam);
  r.EndFrame();

  Picture p = Read(r);
  glm::ivec2 open = Project(cam, {0.8f, 0, 0.8f});
  float lit = p.At(open.x, open.y).r;
  float reach = 1.8f / 1.2f;  // where the top of the limb lands
  for (float t : {0.08f, 0.2f, 0.45f, 0.7f, 0.9f}) {
    glm::ivec2 q = Project(cam, {t * reach, 0, 0});
    EXPECT_LT(p.At(q.x, q.y).r, lit * (t < 0.1f ? 0.92f : 0.8f)) << "at " << t * reach << " m from the foot, lit " << lit;
  }
  glm::ivec2 past = Project(cam, {reach + 0.4f, 0, 0});
  EXPECT_NEAR(p.At(past.x, past.y).r, lit, 6);  // beyond its tip the ground is lit again
}

TEST(RenderGl, TwoThousandBoxesOfFiveMaterialsAreAFewInstancedDraws) {
  NEED_GL();
  MaterialId mats[5];
  const Color colours[5] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}};
  for (int i = 0; i < 5; ++i) mats[i] = Solid(r, colours[i], true);
  r.BeginFrame(kW, kH);
  r.SetEnvironment(NoFog());
  for (int i = 0; i < 2000; ++i) {
    // Lays the boxes out as 50 columns by 40 rows. Box 137 gets x = 37 and z = 2, so it uses
    // material 3 and stands at (14.4, 0, 2.4).
    int x = i % 50, z = i / 50;
    // Stripes of material along x so every colour covers a good share of the picture.
    r.Submit(r.ShapeMesh(Shape::Box), mats[(x / 10) % 5], At({float(x) * 1.2f - 30, 0, float(z) * 1.2f}));
  }
  CameraDesc cam = PlainCamera({0, 40, -5}, {0, 0, 22});
  r.RenderCamera(cam);
  r.EndFrame();
  // One draw per box would give 2000. Five materials with one mesh need only a handful, and the
  // limit leaves some slack.
  EXPECT_LE(r.Stats().drawCalls, 12);
  // Every submitted box must be counted once, as drawn or as culled. The renderer is shared with
  // other tests, so this also needs the counts to start afresh with the frame.
  EXPECT_EQ(r.Stats().itemsDrawn + r.Stats().itemsCulled, 2000);
  Picture p = Read(r);
  // Counts pixels per material colour. Any two of the five colours differ by a full 255 in some
  // channel, so with a tolerance of 20 a pixel can match at most one.
  int seen[5] = {};
  for (size_t i = 0; i < p.px.size(); i += 4)
    for (int m = 0; m < 5; ++m)
      if (std::abs(p.px[i] - colours[m].r * 255) < 20 && std::abs(p.px[i + 1] - colours[m].g * 255) < 20 &&
          std::abs(p.px[i + 2] - colours[m].b * 255) < 20)
        seen[m]++;
  for (int m = 0; m < 5; ++m) EXPECT_GT(seen[m], 200) << "material " << m;
}

TEST(RenderGl, LineRendersAlongItsPoints) {
  NEED_GL();
  CameraDesc cam = PlainCamera({0, 0, -5}, {0, 0, 0});
  r.BeginFrame(kW, kH);
  r.SetEnvironment(NoFog());
  Vec3 pts[] = {{-1, -1, 0}, {0, 0, 0}, {1, -1, 0}};  // a roof shape: up to the centre, down again
  r.SubmitLine(pts, 0.08f, Color(1, 1, 0));
  r.RenderCamera(cam);
  r.EndFrame();
  Picture p = Read(r);
  auto yellow = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b < 60; };
  // mid is halfway down the right leg. off lies between the legs, which at that height are at x =
  // -0.6 and 0.6, so yellow there would mean the shape was filled or closed.
  glm::ivec2 apex = Project(cam, {0, 0, 0}), mid = Project(cam, {0.5f, -0.5f, 0}), off = Project(cam, {0, -0.6f, 0});
  // Sampled one pixel down, inside the bend rather than on its upper edge; the last check looks 12
  // pixels above for stray colour.
  EXPECT_TRUE(yellow(p.At(apex.x, apex.y + 1)));
  EXPECT_TRUE(yellow(p.At(mid.x, mid.y)));
  EXPECT_FALSE(yellow(p.At(off.x, off.y)));
  EXPECT_FALSE(yellow(p.At(apex.x, apex.y - 12)));
}

TEST(RenderGl, EffectsAddLightAndFootprintsDarken) {
  NEED_GL();
  MaterialId ground = Solid(r, Color(0.8f, 0.8f, 0.8f), true);
  CameraDesc cam = PlainCamera({0, 4, -4}, {0, 0, 2}, Color(0, 0, 0, 1));
  cam.shadows = false;
  r.BeginFrame(kW, kH);
  r.SetEnvironment(NoFog());
  r.Submit(r.ShapeMesh(Shape::Plane), ground, At({0, 0, 0}, Vec3(20, 1, 20)));
  EffectDesc print;
  print.kind = EffectKind::Footprint;
  print.position = {0, 0, 0};
  print.size = 0.6f;
  print.colour = Color(0, 0, 0);
  r.SubmitEffect(print);
  EffectDesc spark;
  spark.kind = EffectKind::Spark;
  // Additive blending on black leaves just the spark's own light, so the channel checks below
  // measure the effect itself.
  spark.additive = true;
  spark.position = {0, 2.5f, 6};  // against the black background beyond the ground
  spark.colour = Color(1, 0.5f, 0);
  r.SubmitEffect(spark);
  r.RenderCamera(cam);
  r.EndFrame();
  Picture p = Read(r);
  glm::ivec2 foot = Project(cam, {0, 0, 0.1f}), bare = Project(cam, {2, 0, 0}), star = Project(cam, {0, 2.5f, 6});
  EXPECT_LT(p.At(foot.x, foot.y).r, 60);
  // The unlit ground is 0.8 * 255 = 204. This control point shows that the dark pixel at foot
  // comes from the print and not from the ground.
  EXPECT_GT(p.At(bare.x, bare.y).r, 180);
  Rgb s = p.At(star.x, star.y);
  EXPECT_GT(s.r, 200);
  EXPECT_GT(s.g, 120);  // the hot core whitens
  // Forty pixels to the side the background must still be black, so the sprite's square outline
  // adds no light there.
  EXPECT_LT(p.At(star.x + 40, star.y).r, 10);
}

TEST(RenderGl, WindowPatternAppearsOnWallsNotRoofs) {
  NEED_GL();
  Material plainM;
  plainM.colour = Color(0.95f, 0.8f, 0.6f);
  plainM.unlit = true;
  Material windowsM = plainM;
  windowsM.windows = true;
  windowsM.windowPattern.litShare = 0;
  MaterialId plain = r.CreateMaterial(plainM), windows = r.CreateMaterial(windowsM);
  CameraDesc cam = PlainCamera({0, 12, -30}, {0, 12, 0});
  auto count = [&](MaterialId m) {
    r.BeginFrame(kW, kH);
    r.SetEnvironment(NoFog());
    r.Submit(r.ShapeMesh(Shape::Box), m, At({0, 12, 0}, Vec3(20, 24, 10)));
    r.RenderCamera(cam);
    r.EndFrame();
    Picture p = Read(r);
    int glass = 0;
    for (int y = 20; y < kH - 20; ++y)
      for (int x = 120; x < 200; ++x) {
        Rgb c = p.At(x, y);
        if (c.b > c.r) glass++;  // bluish glass on a warm wall
      }
    return glass;
  };
  EXPECT_EQ(count(plain), 0);
  int g = count(windows);
  EXPECT_GT(g, 80 * (kH - 40) / 8);      // a real share of the wall is glass...
  EXPECT_LT(g, 80 * (kH - 40) * 3 / 4);  // ...but not all of it
}

// A wall whose height gives a whole number of window rows exactly (7.6 m: the ground floor, two storeys
// and the parapet) must not decide its rows again at every pixel: seen slanted, the top row came out as
// scattered dots of glass on the wall.
TEST(RenderGl, WindowRowsOnARoundingEdgeAreWholeNotSpeckled) {
  NEED_GL();
  Material m;
  m.colour = Color(0.95f, 0.7f, 0.65f);
  m.unlit = true;
  m.windows = true;
  m.windowPattern.litShare = 0;
  MaterialId windows = r.CreateMaterial(m);
  for (float yaw : {25.0f, 40.0f, 62.0f}) {
    CameraDesc cam = PlainCamera({0, 3.7f, -16}, {0, 5, 0});
    r.BeginFrame(kW, kH);
    r.SetEnvironment(NoFog());
    Mat4 model = glm::rotate(glm::translate(Mat4(1), Vec3(0, 3.8f, 0)), glm::radians(yaw), Vec3(0, 1, 0));
    r.Submit(r.ShapeMesh(Shape::Box), windows, glm::scale(model, Vec3(18, 7.6f, 8)));
    r.RenderCamera(cam);
    r.EndFrame();
    Picture p = Read(r);
    auto glass = [&](int x, int y) {
      Rgb c = p.At(x, y);
      return c.b > c.r;
    };
    // A lone pixel of glass or wall, unlike all four neighbours, is a speckle; window edges are lines.
    int lone = 0, glassy = 0;
    for (int y = 1; y < kH - 1; ++y)
      for (int x = 1; x < kW - 1; ++x) {
        bool g = glass(x, y);
        glassy += g;
        if (g != glass(x - 1, y) && g != glass(x + 1, y) && g != glass(x, y - 1) && g != glass(x, y + 1)) lone++;
      }
    EXPECT_GT(glassy, kW * kH / 50) << "yaw " << yaw;  // the windows are there
    EXPECT_LE(lone, 3) << "yaw " << yaw;
  }
}

TEST(RenderGl, TexturesShowTheirPixelsTopRowUp) {
  NEED_GL();
  // 2x2: red and green on the top row, blue and white below.
  const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  TextureId tex = r.CreateTexture(2, 2, px, false, false);
  // An id of 0 stands for no texture, and the checks below would mean nothing without one.
  ASSERT_NE(tex, 0u);
  Material m;
  m.texture = tex;
  m.unlit = true;
  MaterialId mat = r.CreateMaterial(m);
  CameraDesc cam = PlainCamera({0, 5, 0}, {0, 0, 0});
  cam.rotation = LookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1));  // looking down, +Z up on screen
  r.BeginFrame(kW, kH);
  r.SetEnvironment(NoFog());
  r.Submit(r.ShapeMesh(Shape::Plane), mat, At({0, 0, 0}, Vec3(4, 1, 4)));
  r.RenderCamera(cam);
  r.EndFrame();
  Picture p = Read(r);
  // The plane's v runs along +Z, so the texture's top row is at +Z, the top of the screen.
  glm::ivec2 topLeft = Project(cam, {-1, 0, 1}), bottomRight = Project(cam, {1, 0, -1});
  Rgb a = p.At(topLeft.x, topLeft.y), b = p.At(bottomRight.x, bottomRight.y);
  // Either colour of the top row is accepted, so this pins the vertical order and not left against
  // right. Red and green both sum to 255 over these two channels.
  EXPECT_GT(a.r + a.g, 200) << a.r << "," << a.g << "," << a.b;  // red or green: the top row
  EXPECT_LT(a.b, 60);
  EXPECT_GT(b.b, 200) << b.r << "," << b.g << "," << b.b;  // blue or white: the bottom row
  // The renderer outlives this test, so the texture is given back here.
  r.DestroyTexture(tex);
}

TEST(RenderGl, SceneComponentsDrawThroughTheRenderSystem) {
  NEED_GL();
  World world;
  platform::SetScreenSize(kW, kH);
  // The world gets a pointer to the shared renderer, which lives on after this local world is
  // destroyed.
  gfx::RenderSystem* system = gfx::Install(world, &r);
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform()->SetPosition({0, 1, -6});
  Camera* cam = camGo->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0, 0, 0, 1);
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetRotation(LookRotation(Vec3(0.2f, -0.6f, 1)));
  sun->AddComponent<Light>();
  GameObject* box = GameObject::Create("Box");
  box->transform()->SetPosition({0, 1, 0});
  MeshRenderer* mr = box->AddComponent<MeshRenderer>();
  mr->color = Color(0.9f, 0.1f, 0.1f, 1);
  // One tick is enough to draw a complete frame: there are no BeginFrame, Submit or EndFrame calls
  // here, and the pixels are read straight afterwards.
  world.Tick(1.0f / 60.0f);
  Picture p = Read(r);
  // Aims at the front face, half a unit nearer than the box centre, using the description the
  // camera component itself produces.
  glm::ivec2 c = Project(cam->Desc(), {0, 1, -0.5f});
  Rgb px = p.At(c.x, c.y);
  EXPECT_GT(px.r, 150) << px.r << "," << px.g << "," << px.b;
  EXPECT_LT(px.g, 60);
  EXPECT_EQ(system->stats().cameras, 1);
  // The second tick must leave the box out. The same pixel is read again, so it has to fall from
  // above 150 to below 20, which also shows that the old picture was cleared.
  mr->SetEnabled(false);  // hidden: the background shows
  world.Tick(1.0f / 60.0f);
  p = Read(r);
  EXPECT_LT(p.At(c.x, c.y).r, 20);
}

}  // namespace
