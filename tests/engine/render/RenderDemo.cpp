// render_demo: draws a few city blocks, stickmen, a rope and effects, with a minimap, and saves a screenshot.
//
//   render_demo [picture.png] [--frames N] [--size WxH]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "XvfbDisplay.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SampleCity.h"
#include "engine/render/Stickman.h"
#include "engine/render/Window.h"

using namespace vz;
using namespace vz::gfx;

// Opens a window, draws a fixed scene for a number of frames, saves the last one as a picture and
// prints its counters. The city and materials are built once, while figures, rope, effects and
// cameras are set up again in each frame between BeginFrame and EndFrame. Display, window and
// renderer must come up in that order, as each needs the one before. The exit code is 2 when one
// of them fails, 1 when the picture cannot be saved and 0 otherwise.
int main(int argc, char** argv) {
  std::string out = "render_demo.png";
  int frames = 3, width = 1280, height = 720;
  for (int i = 1; i < argc; ++i) {
    // At least one frame is drawn even for 0 or text that atoi reads as 0; without that no frame
    // would be the last and nothing would be saved. A flag given as the last argument has no value
    // and is taken as the picture's name.
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
    else out = argv[i];
  }
  std::string why;
  if (!vz::testing::EnsureDisplay(&why)) {
    std::fprintf(stderr, "render_demo: %s\n", why.c_str());
    return 2;
  }
  WindowOptions wo;
  wo.width = width;
  wo.height = height;
  wo.vsync = false;
  wo.title = "render demo";
  auto window = Window::Create(wo, &why);
  if (!window) {
    std::fprintf(stderr, "render_demo: %s\n", why.c_str());
    return 2;
  }
  auto r = Renderer::Create(Backend::OpenGL, &why);
  if (!r) {
    std::fprintf(stderr, "render_demo: %s\n", why.c_str());
    return 2;
  }
  PaletteMaterials pal = CreatePaletteMaterials(*r);
  SampleCity city = BuildSampleCity(*r, pal, 700, 3);
  // The map markers get a layer of their own, which the main camera masks out below, so the large
  // spheres never show in the street view.
  const uint32_t kMinimapLayer = 1u << 5;
  Material marker;
  marker.name = "MapMarker";
  marker.unlit = true;
  MaterialId heroMarker = r->CreateMaterial(marker);
  // The same struct is reused with a new colour, so the hero's marker keeps the default colour and
  // the enemies' takes the first gang's.
  marker.colour = palette::kGangs[0];
  MaterialId enemyMarker = r->CreateMaterial(marker);

  // The hero stands on the street between four blocks, swinging on a rope to the roof across.
  float pitch = city.blockSize + city.streetWidth;
  Vec3 hero(pitch * 0.5f - 1.0f, 0, pitch * 0.5f + 3.0f);
  for (int f = 0; f < frames; ++f) {
    window->PollEvents();
    // Asked again after the events of each frame, so a resized window gets a matching frame and
    // map.
    int w = window->PixelWidth(), h = window->PixelHeight();
    r->BeginFrame(w, h);
    r->SetEnvironment(Environment{});
    SubmitSampleCity(*r, city);

    Vec3 joints[stickman::kJointCount];
    stickman::WalkPose(hero, 200.0f, 1.2f, joints);
    // Right arm raised toward the rope.
    joints[stickman::LowerArmR] = joints[stickman::UpperArmR] + Vec3(0.05f, 0.27f, -0.08f);
    // Built on the lower arm set just before, so the order matters: the hand ends 0.27 + 0.25 =
    // 0.52 m above the upper arm's joint.
    joints[stickman::HandR] = joints[stickman::LowerArmR] + Vec3(0.04f, 0.25f, -0.06f);
    stickman::Submit(*r, joints, {pal.hero, Color::White(), 0.065f, 0.16f, 1});
    // A bright hammer in the left hand.
    Vec3 hand = joints[stickman::HandL];
    r->Submit(r->ShapeMesh(Shape::Cylinder), pal.trunk,
              glm::scale(glm::translate(Mat4(1), hand + Vec3(0, 0.1f, 0)), Vec3(0.05f, 0.22f, 0.05f)));
    r->Submit(r->ShapeMesh(Shape::Box), pal.gadgets[0],
              glm::scale(glm::translate(Mat4(1), hand + Vec3(0, 0.36f, 0)), Vec3(0.34f, 0.2f, 0.2f)));
    r->SubmitSphere(hero + Vec3(0, 0.2f, 0), 1.4f, heroMarker, Color::White(), kMinimapLayer);

    // Gang members around.
    for (int e = 0; e < 5; ++e) {
      // Spreads five figures over an arc whose radius grows from 4 to 8 m, centred 3 m beyond the
      // hero. The first has a = 0.4 and stands about 3.7 m to the side and 4.6 m ahead.
      float a = float(e) * 1.1f + 0.4f;
      Vec3 at = hero + Vec3(std::cos(a) * (4.0f + e), 0, -std::sin(a) * (4.0f + e) - 3.0f);
      Vec3 ej[stickman::kJointCount];
      stickman::WalkPose(at, float(e) * 70.0f + 20.0f, float(e) * 0.9f + float(f) * 0.2f, ej);
      // The index wraps after four colours, so the fifth figure wears the first gang's again.
      stickman::Submit(*r, ej, {pal.character, palette::kGangs[e % 4], 0.065f, 0.16f, 1});
      r->SubmitSphere(at + Vec3(0, 0.2f, 0), 1.1f, enemyMarker, Color::White(), kMinimapLayer);
    }

    // The rope: a sagging polyline from the raised hand to a roof corner.
    Vec3 anchor(pitch * 0.5f - 8.0f, 22.0f, pitch * 0.5f - 26.0f);
    std::vector<Vec3> rope;
    for (int i = 0; i <= 16; ++i) {
      // Seventeen points give sixteen segments. The sine is zero at both ends, so the rope still
      // meets hand and anchor, and it hangs 1.5 m low at the middle point, i = 8.
      float t = float(i) / 16.0f;
      rope.push_back(glm::mix(joints[stickman::HandR], anchor, t) - Vec3(0, std::sin(t * 3.14159f) * 1.5f, 0));
    }
    r->SubmitLine(rope, 0.06f, palette::kRope);

    // Effects: a spark where a punch lands, a flame, a bolt, dust and footprints, a shock sphere.
    auto fx = [&](Vec3 p, float size, Color c, EffectKind k, bool add, float rot = 0, float alpha = 1) {
      EffectDesc e;
      e.position = p;
      e.size = size;
      e.colour = c;
      e.kind = k;
      e.additive = add;
      e.rotation = rot;
      e.alpha = alpha;
      // Changes with the frame number, so the effects vary between frames yet come out the same on
      // each run.
      e.seed = float(f) * 0.37f;
      r->SubmitEffect(e);
    };
    fx(hero + Vec3(1.6f, 1.3f, -1.4f), 0.6f, Color(1, 0.85f, 0.3f), EffectKind::Spark, true, 15);
    fx(hero + Vec3(-2.6f, 0.9f, -2.0f), 0.8f, Color(1, 0.45f, 0.1f), EffectKind::Flame, true);
    fx(hero + Vec3(3.5f, 1.6f, -5.0f), 1.6f, Color(0.6f, 0.7f, 1.0f), EffectKind::Lightning, true);
    fx(hero + Vec3(0.8f, 0.55f, 0.9f), 0.5f, Color(0.8f, 0.75f, 0.65f), EffectKind::Dust, false, 0, 0.7f);
    fx(hero + Vec3(-2.6f, 1.0f, -2.0f), 1.0f, Color(1, 0.6f, 0.2f), EffectKind::Soft, true, 0, 0.5f);
    // Prints alternate 0.25 m left and right of the hero's line and trail behind at 1.2, 1.9, 2.6
    // and 3.3 m.
    for (int s = 0; s < 4; ++s)
      fx(hero + Vec3(0.25f * (s % 2 ? 1 : -1), 0, 1.2f + s * 0.7f), 0.16f, Color(0.1f, 0.1f, 0.1f), EffectKind::Footprint, false,
         200, 0.45f);
    fx(hero + Vec3(-4.5f, 1.0f, -6.0f), 1.2f, Color(0.4f, 0.8f, 1.0f), EffectKind::Sphere, false, 0, 0.45f);

    CameraDesc main = CameraDesc::LookAt(hero + Vec3(4.0f, 3.2f, 7.5f), hero + Vec3(-0.5f, 1.6f, -4.0f));
    main.fieldOfView = 55;
    main.cullingMask = ~kMinimapLayer;
    main.hasFocus = true;
    main.focus = hero + Vec3(0, 0, -10);
    CameraDesc map;
    map.projection = Projection::Orthographic;
    map.orthographicSize = 40;
    map.position = hero + Vec3(0, 60, 0);
    map.rotation = LookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1));
    map.nearClip = 1;
    map.farClip = 200;
    int side = int(0.175f * w);
    // The viewport's origin is the bottom left, so the height is counted down from h. At 1280x720
    // the side is 224 and the corner about (1045, 402), leaving some 11 pixels at the right and 94
    // above.
    map.viewport = Viewport{int(0.825f * w - 0.015f * h), int(h - 0.175f * w - 0.13f * h), side, side};
    map.depth = 1;
    map.fog = false;
    map.shadows = false;
    map.sky = false;
    map.clearColour = palette::kPark;
    // The map is listed first, but its depth of 1 has it drawn after the main camera, on top of
    // the picture.
    CameraDesc cams[] = {map, main};
    r->RenderCameras(cams);
    r->EndFrame();
    if (f == frames - 1) {
      // Saved before the swap, because the back buffer's contents are undefined once it has been
      // swapped.
      if (!r->SaveScreenshot(out, &why)) {
        std::fprintf(stderr, "render_demo: %s\n", why.c_str());
        return 1;
      }
    }
    window->SwapBuffers();
  }
  // These are the counters of the last frame, the same one that was saved.
  const FrameStats& s = r->Stats();
  std::printf("render_demo: %s, %d draw calls (%d shadow), %lld triangles, %d drawn, %d culled\n", out.c_str(), s.drawCalls,
              s.shadowDrawCalls, s.triangles, s.itemsDrawn, s.itemsCulled);
  return 0;
}
