// The hero's health, power and stamina fills, the potion pick-up and healing.
#include "game/hero/NewHealthBarC.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/kits/KitPhysics.h"
#include "engine/reflect/Reflect.h"
#include "game/hero/PlayerInputControllerC.h"
#include "game/hero/StatusC.h"

void NewHealthBarC::Awake() {
  if (!player) player = vz::GameObject::FindWithTag("Player");
}

StatusC* NewHealthBarC::status() const {
  if (player)
    if (auto* s = player->GetComponent<StatusC>()) return s;
  return gameObject()->GetComponent<StatusC>();
}

float NewHealthBarC::HealthFill(int hp) {
  // A fixed 200, not the maximum health. The fill is single precision and the threshold is compared
  // in double, so 16 / 200 (stored as 0.0799999982f) already counts as empty.
  float fill = float(hp) / 200.0f;
  if (double(fill) < 0.08) fill = 0;
  return fill;
}

void NewHealthBarC::Update() {
  vz::GameObject* hero = player.get();
  if (!hero) return;
  if (power) {
    // The power charge is the "time" value of the hero's QuestProgress where it keeps one; otherwise the
    // mana that the skills spend, so the bar still tells the player something true.
    const float* t = nullptr;
    for (const auto& c : hero->components()) {
      if (c->type().name != "QuestProgress") continue;
      const vz::FieldInfo* f = c->type().FindField("time");
      if (f && f->codec == &vz::CodecFor<float>()) t = static_cast<const float*>(f->access(c.get()));
      break;
    }
    if (t) {
      power->fillAmount = std::clamp(*t / 100.0f, 0.0f, 1.0f);
    } else if (StatusC* s = status(); s && s->maxMana > 0) {
      power->fillAmount = std::clamp(float(s->mana) / float(s->maxMana), 0.0f, 1.0f);
    }
  }
  if (health)
    if (StatusC* s = status()) health->fillAmount = std::clamp(HealthFill(s->health), 0.0f, 1.0f);
  if (stamina)
    if (auto* in = hero->GetComponent<PlayerInputControllerC>())
      stamina->fillAmount = std::clamp(in->stamina / 100.0f, 0.0f, 1.0f);
}

void NewHealthBarC::increaseHealth(int amount) {
  StatusC* s = status();
  if (!s) {
    vz::LogOnce("NewHealthBarC.noStatus", "NewHealthBarC: the hero has no StatusC: healing skipped");
    return;
  }
  // 64-bit so a huge heal cannot wrap round into damage.
  long long hp = (long long)s->health + amount;
  s->health = hp < s->maxHealth ? int(hp) : s->maxHealth;
}

void NewHealthBarC::Entered(vz::GameObject* other) {
  if (!other) return;
  if (other->name == "PotionC" || other->name == "PotionC(Clone)") increaseHealth(40);
}

void NewHealthBarC::OnTriggerEnter(vz::Collider& other) { Entered(vz::kits::ObjectOf(other)); }

VZ_REFLECT(NewHealthBarC) {
  VZ_FIELD(health);
  VZ_FIELD(power);
  VZ_FIELD(stamina);
  VZ_FIELD(player);
  t.Op("increaseHealth", &NewHealthBarC::increaseHealth);
}
