// Moves its object under the named enemy group, keeping its place relative to the group.
#include "game/enemies/EnemyGroupC.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

void EnemyGroupC::Awake() {
  if (!group) {
    vz::LogWarning(gameObject()->name, ": no enemy group to join; its enemies stay where they are");
    return;
  }
  if (transform()->parent() == group->transform()) return;
  transform()->SetParent(group->transform(), false);
}

VZ_REFLECT(EnemyGroupC) { VZ_FIELD(group); }
