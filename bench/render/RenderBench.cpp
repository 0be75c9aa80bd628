// Renderer benchmarks: the CPU side of a city frame with GL stubbed, and whole frames under Mesa's llvmpipe.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"
#include "engine/render/SampleCity.h"
#include "engine/render/Stickman.h"
#include "engine/render/Window.h"
#include "tests/engine/render/XvfbDisplay.h"

using namespace vz;
using namespace vz::gfx;

namespace {

constexpr uint32_t kMapLayer = 1u << 5, kEffectLayer = 1u << 7;

// The benchmark scene: 2,000 city objects and 50 walking stickmen (16 limbs each), a hero rope and a
// few effects, seen from a third-person camera over the hero, plus optionally the minimap camera
// (upper right, as the game lays it out).
struct Scene {
  PaletteMaterials palette;
  SampleCity city;
  std::vector<std::array<Vec3, stickman::kJointCount>> men;
  std::vector<MaterialId> menMaterial;
  std::vector<Color> menColour;
  Vec3 hero{0};

  explicit Scene(Renderer& r) {
    palette = CreatePaletteMaterials(r);
    city = BuildSampleCity(r, palette, 2000, 1);
    hero = city.streetSpots.empty() ? Vec3(0) : city.streetSpots[0];
    for (int i = 0; i < 50; ++i) {
      Vec3 at = city.streetSpots[size_t(i) % city.streetSpots.size()] + Vec3(float(i % 3) * 1.5f, 0, float(i % 5));
      if (i < 12) at = hero + Vec3(float(i % 4) * 2.0f - 3.0f, 0, -3.0f - float(i / 4) * 2.5f);  // a fight nearby
      std::array<Vec3, stickman::kJointCount> j;
      Vec3(&raw)[stickman::kJointCount] = *reinterpret_cast<Vec3(*)[stickman::kJointCount]>(j.data());
      stickman::WalkPose(at, float(i) * 37.0f, float(i) * 0.7f, raw);
      men.push_back(j);
      menMaterial.push_back(i == 0 ? palette.hero : palette.character);
      menColour.push_back(i == 0 ? Color::White() : palette::kGangs[i % 4]);
    }
  }

  // The city kept in the renderer's grid instead of submitted each frame, as the game's scenes keep it.
  std::vector<ObjectId> kept;
  void KeepCity(Renderer& r) {
    for (const DrawItem& d : city.items) kept.push_back(r.CreateObject(d));
  }

  void Submit(Renderer& r) {
    r.SetEnvironment(Environment{});
    if (kept.empty()) SubmitSampleCity(r, city);
    for (size_t i = 0; i < men.size(); ++i) {
      const Vec3(&raw)[stickman::kJointCount] = *reinterpret_cast<const Vec3(*)[stickman::kJointCount]>(men[i].data());
      stickman::Submit(r, raw, {menMaterial[i], menColour[i], 0.065f, 0.16f, 1});
      r.SubmitSphere(men[i][0], 1.0f, palette.glow, palette::kGangs[0], kMapLayer);
    }
    Vec3 rope[12];
    for (int i = 0; i < 12; ++i) rope[i] = hero + Vec3(0, 2.0f + float(i), -float(i) * 2.0f);
    r.SubmitLine(rope, 0.06f, palette::kRope);
    for (int i = 0; i < 20; ++i) {
      EffectDesc e;
      e.position = hero + Vec3(float(i % 5) - 2.0f, 1.0f, -2.0f - float(i / 5));
      e.kind = EffectKind(i % 6);
      e.size = 0.5f;  // hit sparks, flames and dust of a fight
      e.layerMask = kEffectLayer;
      e.additive = i % 2 == 0;
      r.SubmitEffect(e);
    }
  }

  CameraDesc Main() const {
    CameraDesc c = CameraDesc::LookAt(hero + Vec3(0, 4.5f, 8.0f), hero + Vec3(0, 1.5f, -6.0f));
    c.cullingMask = ~kMapLayer;
    c.hasFocus = true;
    c.focus = hero;
    return c;
  }

  CameraDesc Map(int w, int h) const {
    CameraDesc m;
    m.projection = Projection::Orthographic;
    m.orthographicSize = 40;
    m.position = hero + Vec3(0, 60, 0);
    m.rotation = LookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1));
    m.nearClip = 1;
    m.farClip = 200;
    int side = int(0.175f * float(w));
    m.viewport =
        Viewport{int(0.825f * float(w) - 0.015f * float(h)), int(float(h) - 0.175f * float(w) - 0.13f * float(h)), side, side};
    m.depth = 1;
    m.cullingMask = ~kEffectLayer;  // the map shows the city and markers, not the fight's sparks
    m.fog = m.shadows = m.sky = false;
    return m;
  }

  void Frame(Renderer& r, int w, int h, bool minimap) {
    r.BeginFrame(w, h);
    Submit(r);
    r.RenderCamera(Main());
    if (minimap) r.RenderCamera(Map(w, h));
    r.EndFrame();
  }
};

void Report(benchmark::State& state, const Renderer& r) {
  const FrameStats& s = r.Stats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["shadowDraws"] = s.shadowDrawCalls;
  state.counters["triangles"] = double(s.triangles);
  state.counters["items"] = s.itemsSubmitted;
  state.counters["drawn"] = s.itemsDrawn;
}

void BM_CityFrameCpu(benchmark::State& state) {
  logsink::SetStderr(false);
  auto r = Renderer::Create(Backend::Null);
  Scene scene(*r);
  bool minimap = state.range(0) != 0;
  if (state.range(1)) scene.KeepCity(*r);
  for (auto _ : state) scene.Frame(*r, 1280, 720, minimap);
  Report(state, *r);
  state.counters["objectsTested"] = r->Stats().objectsTested;
}
BENCHMARK(BM_CityFrameCpu)
    ->ArgNames({"minimap", "kept"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// Whole frames on the GL backend at 1280x720, through to the swap; under Xvfb this is Mesa's llvmpipe.
void BM_CityFrameLlvmpipe(benchmark::State& state) {
  logsink::SetStderr(false);
  std::string why;
  if (!vz::testing::EnsureDisplay(&why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  WindowOptions o;
  o.vsync = false;
  auto window = Window::Create(o, &why);
  if (!window) {
    state.SkipWithError(why.c_str());
    return;
  }
  auto r = Renderer::Create(Backend::OpenGL, &why);
  if (!r) {
    state.SkipWithError(why.c_str());
    return;
  }
  Scene scene(*r);
  bool minimap = state.range(0) != 0;
  for (int i = 0; i < 3; ++i) scene.Frame(*r, 1280, 720, minimap);  // warm the shader caches
  glFinish();
  for (auto _ : state) {
    window->PollEvents();
    scene.Frame(*r, window->PixelWidth(), window->PixelHeight(), minimap);
    window->SwapBuffers();
    glFinish();
  }
  Report(state, *r);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["width"] = window->PixelWidth();
  state.counters["height"] = window->PixelHeight();
}
BENCHMARK(BM_CityFrameLlvmpipe)->Arg(0)->Arg(1)->ArgName("minimap")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
