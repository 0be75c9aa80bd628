// Pictures that must not change when the renderer saves work: a street with a crowd drawn with its
// levels of detail and view tests against the same crowd in full detail, and the city kept in the grid
// against the city submitted item by item. Set VZ_PICTURES=DIR to keep the pictures for a look.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>

#include "GlWindow.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SampleCity.h"
#include "engine/render/Stickman.h"
#include "engine/render/Window.h"

using namespace vz;
using namespace vz::gfx;

namespace {

constexpr int kW = 1280, kH = 720;

struct Gl {
  static vz::testing::GlWindow& Get() { return vz::testing::GlWindow::Get(kW, kH); }
};

struct Crowd {
  std::vector<std::array<Vec3, stickman::kJointCount>> men;
  std::vector<Color> colours;
};

// A crowd down the street ahead of the camera, from a few metres to a hundred and fifty.
Crowd MakeCrowd(const SampleCity& city, const Vec3& hero) {
  Crowd c;
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> across(-4.5f, 4.5f), along(3, 150), yaw(0, 360), phase(0, 6.28f);
  for (int i = 0; i < 160; ++i) {
    Vec3 at = hero + Vec3(across(rng), 0, along(rng));
    if (i % 5 == 4) at = city.streetSpots[size_t(i) % city.streetSpots.size()];  // some elsewhere, out of view
    std::array<Vec3, stickman::kJointCount> j;
    Vec3(&raw)[stickman::kJointCount] = *reinterpret_cast<Vec3(*)[stickman::kJointCount]>(j.data());
    stickman::WalkPose(at, yaw(rng), phase(rng), raw);
    c.men.push_back(j);
    c.colours.push_back(palette::kGangs[size_t(i) % 4]);
  }
  return c;
}

struct Picture {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
};

// Pixels whose largest channel difference passes `threshold`, as a share of the picture.
double Differing(const Picture& a, const Picture& b, int threshold) {
  size_t n = 0;
  for (size_t i = 0; i + 3 < a.px.size() && i + 3 < b.px.size(); i += 4) {
    int d = 0;
    for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a.px[i + size_t(k)]) - int(b.px[i + size_t(k)])));
    n += d > threshold;
  }
  return double(n) / double(std::max<size_t>(1, a.px.size() / 4));
}

void Keep(Renderer& r, const char* name) {
  if (const char* dir = std::getenv("VZ_PICTURES")) r.SaveScreenshot(std::string(dir) + "/" + name + ".png");
}

TEST(RenderLodGl, ACrowdWithLevelsOfDetailLooksLikeTheCrowdInFullDetail) {
  auto& gl = Gl::Get();
  if (!gl.renderer) GTEST_SKIP() << gl.skip;
  Renderer& r = *gl.renderer;
  PaletteMaterials palette = CreatePaletteMaterials(r);
  SampleCity city = BuildSampleCity(r, palette, 1500, 3);
  Vec3 hero = city.streetSpots.empty() ? Vec3(0) : city.streetSpots[0];
  Crowd crowd = MakeCrowd(city, hero);
  CameraDesc cam = CameraDesc::LookAt(hero + Vec3(0, 3.2f, -6), hero + Vec3(0, 1.2f, 12));
  cam.hasFocus = true;
  cam.focus = hero;
  std::vector<ObjectId> kept;
  for (const DrawItem& d : city.items) kept.push_back(r.CreateObject(d));
  auto frame = [&](bool detail) {
    int submitted = 0;
    for (int pass = 0; pass < 2; ++pass) {  // the second frame is the one read back
      r.BeginFrame(kW, kH);
      r.SetEnvironment(Environment{});
      CameraDesc views[] = {cam};
      if (detail) r.SetViews(views);
      for (size_t i = 0; i < crowd.men.size(); ++i) {
        const Vec3(&raw)[stickman::kJointCount] = *reinterpret_cast<const Vec3(*)[stickman::kJointCount]>(crowd.men[i].data());
        stickman::SubmitSeen(r, raw, {palette.character, crowd.colours[i], 0.065f, 0.16f, 1});
      }
      submitted = r.Stats().itemsSubmitted;
      r.RenderCamera(cam);
      r.EndFrame();
    }
    Picture p;
    EXPECT_TRUE(r.ReadPixels(p.px, p.w, p.h));
    return std::make_pair(p, submitted);
  };
  auto [full, fullItems] = frame(false);
  Keep(r, "crowd_full_detail");
  auto [lod, lodItems] = frame(true);
  Keep(r, "crowd_levels_of_detail");
  for (ObjectId id : kept) r.DestroyObject(id);
  EXPECT_LT(lodItems, fullItems * 2 / 3) << "far figures and those out of view cost fewer items";
  // Only a few pixels of far, thin limbs may move: well under a thousandth of the picture changes.
  EXPECT_LT(Differing(full, lod, 40), 0.001);
  EXPECT_LT(Differing(full, lod, 8), 0.003);
}

TEST(RenderLodGl, TheCityKeptInTheGridLooksLikeTheCitySubmittedEachFrame) {
  auto& gl = Gl::Get();
  if (!gl.renderer) GTEST_SKIP() << gl.skip;
  Renderer& r = *gl.renderer;
  PaletteMaterials palette = CreatePaletteMaterials(r);
  SampleCity city = BuildSampleCity(r, palette, 2000, 1);
  Vec3 hero = city.streetSpots.empty() ? Vec3(0) : city.streetSpots[0];
  CameraDesc cam = CameraDesc::LookAt(hero + Vec3(0, 4.5f, 8.0f), hero + Vec3(0, 1.5f, -6.0f));
  cam.hasFocus = true;
  cam.focus = hero;
  auto draw = [&](bool keptCity) {
    std::vector<ObjectId> kept;
    if (keptCity)
      for (const DrawItem& d : city.items) kept.push_back(r.CreateObject(d));
    for (int pass = 0; pass < 2; ++pass) {
      r.BeginFrame(kW, kH);
      r.SetEnvironment(Environment{});
      if (!keptCity) SubmitSampleCity(r, city);
      r.RenderCamera(cam);
      r.EndFrame();
    }
    for (ObjectId id : kept) r.DestroyObject(id);
    Picture p;
    EXPECT_TRUE(r.ReadPixels(p.px, p.w, p.h));
    return p;
  };
  Picture each = draw(false);
  Keep(r, "city_submitted");
  Picture grid = draw(true);
  Keep(r, "city_kept");
  EXPECT_LT(Differing(each, grid, 8), 0.0005);
}

}  // namespace
