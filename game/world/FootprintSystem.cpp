// Footprints dropped behind the hero, alternating feet.
#include "game/world/FootprintSystem.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/hud/gameplay.h"

// Places one print at the current hero's position, then closes the allowTrail gate until the step
// time has passed, so calls arriving sooner are dropped. Each accepted call also flips the foot.
vz::Coroutine FootprintSystem::drawFootprint(std::string state) {
  if (!allowTrail) co_return;
  int n = gameplay::count;
  // A bad index or an empty slot ends the call before the gate closes, so the next call tries
  // again.
  if (n < 0 || n >= int(players.size()) || !players[size_t(n)]) {
    vz::LogOnce("FootprintSystem.noHero", "FootprintSystem: no hero at index ", n, ": no footprints");
    co_return;
  }
  vz::Transform* hero = players[size_t(n)]->transform();
  vz::Vec3 at = hero->position();
  // Left and right along the world x axis, whatever the heading.
  if (foot == 1) {
    foot = 0;
    at.x -= 0.33f;
  } else {
    foot = 1;
    at.x += 0.33f;
  }
  if (footprint) vz::Instantiate(footprint.get(), at, vz::QuatFromEuler(vz::Vec3(0, hero->eulerAngles().y + 180.0f, 0)));
  else vz::LogOnce("FootprintSystem.noTemplate", "FootprintSystem: no footprint template assigned");
  // Another state keeps the last time: after "Running", it waits 0.3 s.
  if (state == "Walking") time = 0.5f;
  else if (state == "Running") time = 0.3f;
  allowTrail = false;
  co_await vz::Wait{time};
  allowTrail = true;
}

VZ_REFLECT(FootprintSystem) {
  VZ_FIELD(footprint);
  VZ_FIELD(players);
  VZ_FIELD(allowTrail);
  VZ_FIELD(foot);
  VZ_FIELD(time);
  t.Op("drawFootprint", &FootprintSystem::drawFootprint);
}
