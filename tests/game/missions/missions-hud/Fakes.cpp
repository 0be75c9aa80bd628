// Registration of the stand-ins for components other developers write.
#include "engine/reflect/Reflect.h"
#include "tests/game/missions/missions-hud/HudFixture.h"

// Registers the fakes' fields and operation under fixed names, so that code which reaches
// components by name can read, write and call them without knowing their C++ types.
VZ_REFLECT_NAMED(hud_test::FakeHeroInput, "HudTestHeroInput") {
  t.Field("tutorial", &hud_test::FakeHeroInput::tutorial);
  t.Field("tutorialprogress", &hud_test::FakeHeroInput::tutorialprogress);
  t.Field("eats", &hud_test::FakeHeroInput::eats);
  t.Op("Sleep", &hud_test::FakeHeroInput::Sleep);
}

VZ_REFLECT_NAMED(hud_test::FakeCompanion, "HudTestCompanion") {
  t.Field("allowFollowing", &hud_test::FakeCompanion::allowFollowing);
}
