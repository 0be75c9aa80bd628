// Environment: the scene's ambient and hemisphere light, distance fog and sky colours.
#pragma once
#include "engine/render/RenderSystem.h"

namespace vz {

class Environment : public RenderComponent {
 public:
  Environment() : RenderComponent(RenderKind::Environment) {}
  Color ambient{0.12f, 0.12f, 0.14f, 1};
  Color hemiSky{0.42f, 0.48f, 0.58f, 1};
  Color hemiGround{0.30f, 0.26f, 0.22f, 1};
  float hemiIntensity = 0.6f;
  bool fog = true;
  Color fogColor{0.78f, 0.85f, 0.93f, 1};
  float fogStart = 60.0f;
  float fogEnd = 260.0f;
  // Metres the fog moves out per metre the camera is above fogRiseAbove (0: it stays put).
  float fogRise = 0.0f;
  float fogRiseAbove = 0.0f;
  Color skyTop{0.30f, 0.55f, 0.90f, 1};
  Color skyHorizon{0.78f, 0.86f, 0.95f, 1};
  Color skyGround{0.62f, 0.64f, 0.66f, 1};

  // Writes these settings into a frame's environment (the sun comes from the Light).
  void Apply(gfx::Environment& env) const;
  void OnEnable() override { Track(); }
};

}  // namespace vz
