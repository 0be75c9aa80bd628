// Registration of the content tests' component types.
#include "tests/engine/content/ContentFixture.h"

namespace vz::test {

// Binds string keys to the enum values and members of the fixture's types, so that reflection can
// reach them by name. A key is spelled exactly as its member, and renaming a member calls for
// changing both halves of its line.
VZ_ENUM(Gait, {{"Walk", Gait::Walk}, {"Run", Gait::Run}});

VZ_REFLECT(Kill) {
  t.Field("name", &Kill::name);
  t.Field("count", &Kill::count);
  t.Field("who", &Kill::who);
}

VZ_REFLECT(Mover) {
  t.Field("speed", &Mover::speed);
  t.Field("hp", &Mover::hp);
  t.Field("flag", &Mover::flag);
  t.Field("label", &Mover::label);
  t.Field("dir", &Mover::dir);
  t.Field("gait", &Mover::gait);
  t.Field("target", &Mover::target);
  t.Field("point", &Mover::point);
  t.Field("peer", &Mover::peer);
  t.Field("spawn", &Mover::spawn);
  t.Field("list", &Mover::list);
  t.Field("kills", &Mover::kills);
}

VZ_REFLECT(Marker) { t.Field("id", &Marker::id); }

}  // namespace vz::test
