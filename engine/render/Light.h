// Light: the sun. It shines along its transform's forward axis, with a colour, an intensity and shadows.
#pragma once
#include "engine/render/RenderSystem.h"

namespace vz {

class Light : public RenderComponent {
 public:
  Light() : RenderComponent(RenderKind::Light) {}
  Color color{1.0f, 0.95f, 0.86f, 1};
  float intensity = 0.82f;
  bool shadows = true;
  float shadowStrength = 0.75f;  // 1 removes all sunlight in shadow
  float shadowDistance = 40.0f;  // half the side of the shadowed square around the view, metres

  // Writes the sun into a frame's environment.
  void Apply(gfx::Environment& env) const;
  void OnEnable() override { Track(); }
};

}  // namespace vz
