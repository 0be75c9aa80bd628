// Registration of the content tests' component types.
#include "tests/engine/content/ContentFixture.h"

namespace vz::test {

// Gives scene text its names for enum values and component fields. Mover's speedAtAwake is not
// registered, so content cannot set it and a save does not hold it.
VZ_ENUM(Gait, {{"Walk", Gait::Walk}, {"Run", Gait::Run}});

VZ_REFLECT(Kill) {
  VZ_FIELD(name);
  VZ_FIELD(count);
  VZ_FIELD(who);
}

VZ_REFLECT(Mover) {
  VZ_FIELD(speed);
  VZ_FIELD(hp);
  VZ_FIELD(flag);
  VZ_FIELD(label);
  VZ_FIELD(dir);
  VZ_FIELD(gait);
  VZ_FIELD(target);
  VZ_FIELD(point);
  VZ_FIELD(peer);
  VZ_FIELD(spawn);
  VZ_FIELD(list);
  VZ_FIELD(kills);
}

VZ_REFLECT(Marker) { VZ_FIELD(id); }

}  // namespace vz::test
