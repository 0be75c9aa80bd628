// The character status record: damage after defence and element, death reported to the missions, levels.
#include "game/hero/StatusC.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kits/SkillWindowC.h"
#include "engine/reflect/Reflect.h"
#include "game/base/MissionEvents.h"
#include "game/base/EngineLinks.h"
#include "game/hero/HeroLinks.h"

void StatusC::Start() {
  Quest();
  CalculateStatus();
  AttachMinimapMarker();
}

MissionEvents* StatusC::Quest() {
  if (questM) return MissionEvents::Of(questM.get());
  // A whole gang starts in one frame; the scene is searched once for all of it.
  static vz::Ref<vz::Component> found;
  static int64_t foundAt = -1;
  static vz::World* foundIn = nullptr;
  if (foundAt != vz::Time::frameCount || foundIn != vz::World::Current() || !found) {
    MissionEvents* events = MissionEvents::Find();
    found = events ? events->Controller() : nullptr;
    foundAt = vz::Time::frameCount;
    foundIn = vz::World::Current();
  }
  questM = found;
  return MissionEvents::Of(questM.get());
}

bool StatusC::IsHero() const {
  // The intro retags the hero "Nothing" for a while; its attack or input component still says what it is.
  return gameObject()->CompareTag("Player") || herolinks::AttackTriggerC.On(gameObject()) ||
         herolinks::PlayerInputControllerC.On(gameObject());
}

void StatusC::AttachMinimapMarker() {
  if (minimapMark) {
    minimapMark->SetActive(true);
    return;
  }
  if (!gameObject()->CompareTag("Enemy")) return;
  const std::string want = gameObject()->name + "Mark";
  // A whole gang starts in one frame: the markers are listed once for all of it.
  static std::vector<vz::Ref<vz::GameObject>> marks;
  static int64_t listedAt = -1;
  static vz::World* listedIn = nullptr;
  // The first character to list them: gone when its world is, so a new world at the same address and
  // frame number lists again.
  static vz::Ref<vz::GameObject> listedBy;
  bool stale = listedAt != vz::Time::frameCount || listedIn != vz::World::Current() || !listedBy;
  for (const vz::Ref<vz::GameObject>& ref : marks) stale = stale || !ref;
  if (stale) {
    listedAt = vz::Time::frameCount;
    listedIn = vz::World::Current();
    listedBy = gameObject();
    marks.clear();
    for (vz::GameObject* mark : vz::GameObject::FindGameObjectsWithTag("Mark")) marks.emplace_back(mark);
  }
  // One marker each: a marker that already shows this character (it found it by name) is kept,
  // otherwise the first free one of its name is taken.
  vz::Component* free = nullptr;
  vz::GameObject* freeMark = nullptr;
  for (const vz::Ref<vz::GameObject>& ref : marks) {
    vz::GameObject* mark = ref.get();
    if (!mark || mark->name != want) continue;
    for (const auto& c : mark->components()) {
      if (!enginelinks::MinimapTarget.On(c.get())) continue;
      vz::GameObject* shown = enginelinks::MinimapTarget.Of(c.get());
      if (shown == gameObject()) {
        minimapMark = mark;
        return;
      }
      if (!shown && !free) {
        free = c.get();
        freeMark = mark;
      }
    }
  }
  if (!free) return;
  enginelinks::MinimapTarget.Set(free, gameObject());
  minimapMark = freeMark;
}

void StatusC::RemoveMinimapMarker() {
  if (vz::Component* item = enginelinks::MinimapItem_DestroyItem.AnyWith(gameObject()))
    enginelinks::MinimapItem_DestroyItem.Call(item, vz::Arg::Bool(true));
  if (minimapMark) {
    if (vz::Component* item = enginelinks::MinimapItem_DestroyItem.AnyWith(minimapMark.get()))
      enginelinks::MinimapItem_DestroyItem.Call(item, vz::Arg::Bool(true));
    else minimapMark->SetActive(false);
  }
}

std::string StatusC::Damage(int amount, int element, int defence, bool playHurt) {
  if (dead) return std::to_string(amount);
  if (dodge) return "Evaded";
  // 64-bit so content with huge numbers cannot overflow into a heal.
  long long d = (long long)amount - defence;
  int effective = 100;
  if (element >= 0 && element < int(elementEffective.size())) {
    effective = elementEffective[size_t(element)].effective;
  } else {
    vz::LogOnce(vz::Str("StatusC.element.", element), gameObject()->name, ": no element ", element,
                " in elementEffective, normal damage taken");
  }
  long long p = d * effective;
  int damage = p >= 100 ? int(std::min<long long>(p / 100, 1000000000LL)) : 1;
  if (playHurt && playerAnimator && !hurt.name.empty()) playerAnimator->Play(hurt.name);
  health -= damage;
  if (health <= 0) {
    health = 0;
    dead = true;
    Death();
  }
  return std::to_string(damage);
}

std::string StatusC::OnDamage(int amount, int element) { return Damage(amount, element, def + addDef + buffDef, true); }

std::string StatusC::OnMagicDamage(int amount, int element) { return Damage(amount, element, mdef + addMdef + buffMdef, false); }

void StatusC::Death() {
  // Drowning, a "Bullet" and a last hit may all ask in one frame: one death, one report.
  if (deathHandled_) return;
  deathHandled_ = true;
  dead = true;
  health = 0;
  vz::GameObject* self = gameObject();
  bool hero = IsHero();
  if (hero) {
    if (MissionEvents* q = Quest()) q->HeroDied();
    else vz::LogOnce("StatusC.noQuest.hero", "The hero died with no QuestManager in the scene");
  } else {
    questM = nullptr;  // found again: the controller may have changed since this character started
    RemoveMinimapMarker();
    if (MissionEvents* q = Quest()) q->TargetKilled(self->name);
    else vz::LogOnce("StatusC.noQuest", "A character died with no QuestManager in the scene: kill not counted");
  }
  if (deathBody) {
    deadBody = vz::Instantiate(deathBody.get(), self->transform()->position(), self->transform()->rotation());
  } else {
    vz::Log("This Object didn't assign the Death Body");
  }
  if (!hero) {
    vz::Destroy(self);
  } else if (vz::GameObject* body = Body()) {
    body->SetActive(false);
  } else {
    vz::LogOnce("StatusC.noPlayerBody", "The hero's status has no player body to hide");
  }
}

vz::GameObject* StatusC::Body() const {
  if (player) return player.get();
  // Without a body named, the model is what disappears: never the hero object itself.
  if (mainModel && mainModel.get() != gameObject()) return mainModel.get();
  if (vz::Transform* model = transform()->Find("Model")) return model->gameObject();
  return nullptr;
}

void StatusC::Revive() {
  vz::Time::timeScale = 1.0f;
  if (deadBody) vz::Destroy(deadBody.get());
  deadBody = nullptr;
  dead = false;
  deathHandled_ = false;
  health = maxHealth;
  gameObject()->SetActive(true);
  // The hidden body comes back with the character, or the revived hero would be invisible.
  if (vz::GameObject* body = Body()) body->SetActive(true);
}

void StatusC::gainEXP(int amount) {
  exp += amount;
  bool levelled = false;
  while (maxExp > 0 && exp >= maxExp) {
    level += 1;
    exp -= maxExp;
    maxExp = int((long long)maxExp * 125 / 100);
    statusPoint += 5;
    maxHealth += 20;
    maxMana += 10;
    health = maxHealth;
    mana = maxMana;
    levelled = true;
  }
  if (levelled)
    if (auto* window = GetComponent<vz::SkillWindowC>()) window->LevelUp(level);
}

void StatusC::CalculateStatus() {
  addAtk = atk + buffAtk + weaponAtk;
  addMatk = matk + buffMatk + weaponMatk;
  // The bonus is taken off before it is added again, so a second call does not grow the ceilings.
  maxHealth -= hpBonus_;
  maxMana -= mpBonus_;
  hpBonus_ = int((long long)maxHealth * addHPpercent / 100);
  mpBonus_ = int((long long)maxMana * addMPpercent / 100);
  maxHealth += hpBonus_;
  maxMana += mpBonus_;
  if (health > maxHealth) health = maxHealth;
  if (mana > maxMana) mana = maxMana;
}

void StatusC::Heal(int hp, int mp) {
  health = std::min(health + hp, maxHealth);
  mana = std::min(mana + mp, maxMana);
}

void StatusC::FuriousKill(vz::GameObject* target) {
  if (!target) return;
  questM = nullptr;
  if (MissionEvents* q = Quest()) q->TargetKilled(target->name);
  vz::Destroy(target);
}

VZ_REFLECT(ElementEffective) {
  VZ_FIELD(elementName);
  VZ_FIELD(effective);
}

VZ_REFLECT(StatusC) {
  VZ_FIELD(player);
  VZ_FIELD(playerAnimator);
  VZ_FIELD(characterName);
  VZ_FIELD(characterId);
  VZ_FIELD(level);
  VZ_FIELD(atk);
  VZ_FIELD(def);
  VZ_FIELD(matk);
  VZ_FIELD(mdef);
  VZ_FIELD(exp);
  VZ_FIELD(maxExp);
  VZ_FIELD(maxHealth);
  VZ_FIELD(health);
  VZ_FIELD(maxMana);
  VZ_FIELD(mana);
  VZ_FIELD(statusPoint);
  VZ_FIELD(minimapMark);
  VZ_FIELD(dead);
  VZ_FIELD(mainModel);
  VZ_FIELD(addAtk);
  VZ_FIELD(addDef);
  VZ_FIELD(addMatk);
  VZ_FIELD(addMdef);
  VZ_FIELD(addHPpercent);
  VZ_FIELD(addMPpercent);
  VZ_FIELD(deathBody);
  VZ_FIELD(questM);
  VZ_FIELD(spawnPointName);
  VZ_FIELD(buffAtk);
  VZ_FIELD(buffDef);
  VZ_FIELD(buffMatk);
  VZ_FIELD(buffMdef);
  VZ_FIELD(weaponAtk);
  VZ_FIELD(weaponMatk);
  VZ_FIELD(silence);
  VZ_FIELD(freeze);
  VZ_FIELD(dodge);
  VZ_FIELD(elementEffective);
  VZ_FIELD(useMecanim);
  VZ_FIELD(deadBody);
  VZ_FIELD(hurt);
  t.Op("Death", &StatusC::Death);
  t.Op("Revive", &StatusC::Revive);
  t.Op("gainEXP", &StatusC::gainEXP);
  t.Op("HealHp", &StatusC::HealHp);
  t.Op("FuriousKill", &StatusC::FuriousKill);
  t.Op("CalculateStatus", &StatusC::CalculateStatus);
}
