// Environment: light, fog and sky settings for the frame.
#include "engine/render/Environment.h"

#include "engine/reflect/Reflect.h"

namespace vz {

// Copies the component's light, fog and sky settings into the frame's environment, correcting
// values that would not work and leaving the sun fields untouched.
void Environment::Apply(gfx::Environment& env) const {
  env.ambient = ambient;
  env.hemiSky = hemiSky;
  env.hemiGround = hemiGround;
  env.hemiIntensity = std::max(hemiIntensity, 0.0f);
  env.fog = fog;
  env.fogColour = fogColor;
  env.fogStart = fogStart;
  // Keeps the fog range from being empty or reversed: a start of 60 with an end of 50 gives an end
  // of 60.01.
  env.fogEnd = std::max(fogEnd, fogStart + 0.01f);
  env.skyTop = skyTop;
  env.skyHorizon = skyHorizon;
  env.skyGround = skyGround;
}

// Registers the fields under these names during static initialisation, so they can be found
// without the class.
VZ_REFLECT_NAMED(Environment, "Environment") {
  t.Field("ambient", &Environment::ambient);
  t.Field("hemiSky", &Environment::hemiSky);
  t.Field("hemiGround", &Environment::hemiGround);
  t.Field("hemiIntensity", &Environment::hemiIntensity);
  t.Field("fog", &Environment::fog);
  t.Field("fogColor", &Environment::fogColor);
  t.Field("fogStart", &Environment::fogStart);
  t.Field("fogEnd", &Environment::fogEnd);
  t.Field("skyTop", &Environment::skyTop);
  t.Field("skyHorizon", &Environment::skyHorizon);
  t.Field("skyGround", &Environment::skyGround);
}

}  // namespace vz
