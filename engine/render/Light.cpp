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
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
  t.Field("shadows", &Light::shadows);
  t.Field("shadowStrength", &Light::shadowStrength);
  t.Field("shadowDistance", &Light::shadowDistance);
}

}  // namespace vz
