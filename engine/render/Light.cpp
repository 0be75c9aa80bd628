// Light: the sun's settings for the frame.
#include "engine/render/Light.h"

#include "engine/platform/Screen.h"
#include "engine/reflect/Reflect.h"

namespace vz {

void Light::Apply(gfx::Environment& env) const {
  Vec3 d = transform()->forward();
  env.sunDirection = SqrMagnitude(d) > 1e-6f ? Normalized(d) : Vec3(0, -1, 0);
  env.sunColour = color;
  env.sunIntensity = std::max(intensity, 0.0f);
  // The lowest quality level is for old phones: shadows cost them a second scene pass.
  env.shadows = shadows && platform::QualityLevel() < platform::QualityLevelCount() - 1;
  env.shadowStrength = Clamp01(shadowStrength);
  env.shadowDistance = std::max(shadowDistance, 1.0f);
}

VZ_REFLECT_NAMED(Light, "Light") {
  VZ_FIELD(color);
  VZ_FIELD(intensity);
  VZ_FIELD(shadows);
  VZ_FIELD(shadowStrength);
  VZ_FIELD(shadowDistance);
}

}  // namespace vz
