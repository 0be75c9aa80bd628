// Environment: light, fog and sky settings for the frame.
#include "engine/render/Environment.h"

#include "engine/reflect/Reflect.h"

namespace vz {

// Copies the scene's ambient, fog and sky settings into the frame's environment, correcting ranges
// on the way and leaving the sun's values untouched.
void Environment::Apply(gfx::Environment& env) const {
  env.ambient = ambient;
  env.hemiSky = hemiSky;
  env.hemiGround = hemiGround;
  env.hemiIntensity = std::max(hemiIntensity, 0.0f);
  env.fog = fog;
  env.fogColour = fogColor;
  env.fogStart = fogStart;
  // Keeps the fog range from being empty or reversed: start 60 with end 50 gives an end of 60.01.
  env.fogEnd = std::max(fogEnd, fogStart + 0.01f);
  env.fogRise = std::max(fogRise, 0.0f);
  env.fogRiseAbove = fogRiseAbove;
  env.skyTop = skyTop;
  env.skyHorizon = skyHorizon;
  env.skyGround = skyGround;
}

VZ_REFLECT_NAMED(Environment, "Environment") {
  VZ_FIELD(ambient);
  VZ_FIELD(hemiSky);
  VZ_FIELD(hemiGround);
  VZ_FIELD(hemiIntensity);
  VZ_FIELD(fog);
  VZ_FIELD(fogColor);
  VZ_FIELD(fogStart);
  VZ_FIELD(fogEnd);
  VZ_FIELD(fogRise);
  VZ_FIELD(fogRiseAbove);
  VZ_FIELD(skyTop);
  VZ_FIELD(skyHorizon);
  VZ_FIELD(skyGround);
}

}  // namespace vz
