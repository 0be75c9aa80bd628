// The enemy pointer: the nearest "Enemy", the switch off with none, the wake-up when one appears.
#include "game/enemies/lookAtEnemy.h"

#include "engine/reflect/Reflect.h"
#include "game/hero/StatusC.h"

vz::GameObject* lookAtEnemy::Nearest(const vz::Vec3& from) {
  vz::World* w = vz::World::Current();
  if (!w) return nullptr;
  vz::GameObject* best = nullptr;
  float bestD = 0;
  for (vz::GameObject* go : w->FindAllTagged("Enemy")) {
    if (!go->activeInHierarchy() || go->isDestroying()) continue;
    // A beaten enemy leaves at the end of its frame: the pointer has already moved on.
    if (auto* st = go->GetComponent<StatusC>(); st && st->dead) continue;
    vz::Vec3 d = go->transform()->position() - from;
    float d2 = glm::dot(d, d);
    if (!best || d2 < bestD) {
      best = go;
      bestD = d2;
    }
  }
  return best;
}

void lookAtEnemy::Face(const vz::Vec3& at) {
  vz::Vec3 d = at - transform()->position();
  d.y = 0;  // a pointer lies flat: it shows the way, not the height
  if (glm::dot(d, d) > 1e-8f) transform()->SetRotation(vz::LookRotation(vz::Normalized(d)));
}

void lookAtEnemy::Update() {
  if (target) {
    Face(target->transform()->position());
    return;
  }
  vz::GameObject* nearest = Nearest(transform()->position());
  if (nearest) {
    Face(nearest->transform()->position());
    return;
  }
  sleeping_.emplace_back(gameObject());
  gameObject()->SetActive(false);
}

void lookAtEnemy::EnemyAppeared() {
  std::vector<vz::Ref<vz::GameObject>> wake;
  wake.swap(sleeping_);
  for (const vz::Ref<vz::GameObject>& ref : wake)
    if (vz::GameObject* go = ref.get(); go && !go->activeSelf()) go->SetActive(true);
}

struct lookAtEnemyStatics {
  static void Reset() { lookAtEnemy::sleeping_.clear(); }
};

VZ_REFLECT(lookAtEnemy) {
  VZ_FIELD(target);
  // The sleeping pointers belong to one world: a new world starts with none.
  vz::TypeRegistry::AddStaticReset([] { lookAtEnemyStatics::Reset(); });
}
