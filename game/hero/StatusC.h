// The character status record of every fighter (hero, street enemies, pets): levels, health, damage and death.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

class MissionEvents;

// How strongly one element hits this character: 100 is normal damage, 50 half.
struct ElementEffective {
  std::string elementName;
  int effective = 100;
};

class StatusC : public vz::Component {
 public:
  vz::Ref<vz::GameObject> player;        // hidden when the hero dies (the hero's own body)
  vz::Ref<vz::Animator> playerAnimator;  // plays the hurt state on each hit; may be unset
  std::string characterName;
  int characterId = 0;
  int level = 1;
  int atk = 10, def = 0, matk = 10, mdef = 0;
  int exp = 0, maxExp = 100;
  int maxHealth = 100, health = 100;
  int maxMana = 100, mana = 100;
  int statusPoint = 0;
  vz::Ref<vz::GameObject> minimapMark;
  bool dead = false;
  vz::Ref<vz::GameObject> mainModel;
  int addAtk = 0, addDef = 0, addMatk = 0, addMdef = 0;
  int addHPpercent = 0, addMPpercent = 0;
  vz::Ref<vz::GameObject> deathBody;  // template of the body left behind; may be unset
  vz::Ref<vz::Component> questM;      // the mission flow (MissionEvents)
  std::string spawnPointName;
  int buffAtk = 0, buffDef = 0, buffMatk = 0, buffMdef = 0, weaponAtk = 0, weaponMatk = 0;
  bool silence = false;
  bool freeze = false;
  bool dodge = false;
  std::vector<ElementEffective> elementEffective = {
      {"Normal", 100}, {"Fire", 100}, {"Ice", 100}, {"Earth", 100}, {"Lightning", 100}};
  bool useMecanim = true;
  vz::Ref<vz::GameObject> deadBody;
  vz::Asset<vz::anim::Clip> hurt{"hurt"};  // the hurt state is played by this clip's name

  void Start() override;

  // Physical and magic damage: the text for the damage popup ("Evaded", or the damage dealt).
  std::string OnDamage(int amount, int element);
  std::string OnMagicDamage(int amount, int element);
  void Death();
  void Revive();
  void gainEXP(int amount);
  void Heal(int hp, int mp);
  void HealHp(int hp) { Heal(hp, 0); }
  void FuriousKill(vz::GameObject* target);
  void CalculateStatus();

  // Whether this record belongs to the playable hero (the hero keeps its object when it dies).
  bool IsHero() const;
  // The scene's mission flow, found when questM is unset; nullptr when the scene has none.
  MissionEvents* Quest();
  // What the hero's death hides: `player`, else the model when it is not the hero object.
  vz::GameObject* Body() const;

 private:
  bool deathHandled_ = false;      // Death() ran since the last revive
  int hpBonus_ = 0, mpBonus_ = 0;  // what the percentage bonuses last added, so recalculating never compounds
  std::string Damage(int amount, int element, int defence, bool playHurt);
  void AttachMinimapMarker();
  void RemoveMinimapMarker();
};
