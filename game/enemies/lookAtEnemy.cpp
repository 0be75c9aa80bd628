// The enemy pointer: the nearest "Enemy", the switch off with none, the wake-up when one appears.
#include "game/enemies/lookAtEnemy.h"

#include "engine/reflect/Reflect.h"
#include "game/hero/StatusC.h"

vz::GameObject* lookAtEnemy::Nearest(const vz::Vec3& from) {
  vz::World* w = vz::World::Current();
  if (!w) return nullptr;
  // The nearest over the index as it stands, and whether another stands exactly as near: only then
  // does the hierarchy order decide (the first found wins), which costs a sort of the whole list.
  auto nearest = [&](const std::vector<vz::GameObject*>& enemies, bool& tied) {
    vz::GameObject* best = nullptr;
    float bestD = 0;
    tied = false;
    for (vz::GameObject* go : enemies) {
      if (!go->activeInHierarchy() || go->isDestroying()) continue;
      // A beaten enemy leaves at the end of its frame: the pointer has already moved on.
      if (StatusC* st = StatusOf(go); st && st->dead) continue;
      vz::Vec3 d = go->transform()->position() - from;
      float d2 = glm::dot(d, d);
      if (!best || d2 < bestD) {
        best = go;
        bestD = d2;
        tied = false;
      } else if (d2 == bestD) {
        tied = true;
      }
    }
    return best;
  };
  bool tied = false;
  vz::GameObject* best = nearest(w->FindAllTagged("Enemy", false), tied);
  if (tied) best = nearest(w->FindAllTagged("Enemy"), tied);
  return best;
}

StatusC* lookAtEnemy::StatusOf(vz::GameObject* go) {
  // Looked up once per enemy: the pointer asks about the whole crowd every frame.
  vz::Ref<StatusC>& cached = statuses_[go];
  if (!cached || cached->gameObject() != go) cached = go->GetComponent<StatusC>();
  if (statuses_.size() > 4096) statuses_.clear();  // the dead ones' entries
  return cached.get();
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
  static void Reset() {
    lookAtEnemy::sleeping_.clear();
    lookAtEnemy::statuses_.clear();
  }
};

VZ_REFLECT(lookAtEnemy) {
  VZ_FIELD(target);
  // The sleeping pointers belong to one world: a new world starts with none.
  vz::TypeRegistry::AddStaticReset([] { lookAtEnemyStatics::Reset(); });
}
