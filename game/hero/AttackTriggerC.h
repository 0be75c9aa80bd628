// The hero's attack component: the three-step melee combo, skill projectiles, aiming, flinch and knock-back.
//
// On the hero object, beside StatusC, CharacterMotorC and PlayerInputControllerC. The template HeroCombat
// (content/templates) is a hero object's whole combat part; a hero written by hand needs at least
//   {"type": "AttackTriggerC", "fields": {"attackPoint": "<hero>/AttackPoint", "mainModel": "<hero>/Model",
//    "attackPrefab": {"template": "HeroPunch"}, "attackCombo": ["punch1", "punch2", "punch3"],
//    "skillPrefab": [{"template": "EnergyBolt"}, null, null], "skillAnimation": ["cast", null, null]}}
// with an AttackPoint child about 1 m up and 0.85 m in front of the hero's feet.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

class StatusC;

// Movement during a melee hit.
enum class whileAtk { MeleeFwd = 0, Immobile = 1, WalkFree = 2 };
// Aiming: none, or the attack point turned each frame to what the camera centre looks at.
enum class AimType { Normal = 0, Raycast = 1 };

// The hero's voices, played on its own audio source.
struct AtkSound {
  std::vector<vz::Asset<vz::AudioClip>> attackComboVoice = std::vector<vz::Asset<vz::AudioClip>>(3);
  vz::Asset<vz::AudioClip> magicCastVoice;
  vz::Asset<vz::AudioClip> hurtVoice;
};

class AttackTriggerC : public vz::Component {
 public:
  vz::Ref<vz::GameObject> mainModel;
  vz::Ref<vz::Transform> attackPoint;
  vz::Ref<vz::GameObject> attackPrefab;
  vz::Ref<vz::Transform> particlePoints;
  bool shoot = false;
  bool hitting = false;
  bool useMecanim = true;
  whileAtk whileAttack = whileAtk::MeleeFwd;
  AimType aimingType = AimType::Normal;
  std::vector<vz::Ref<vz::GameObject>> skillPrefab = std::vector<vz::Ref<vz::GameObject>>(3);
  bool tutorial = true;
  bool atkDelay = false;
  bool freeze = false;
  float attackSpeed = 0.15f;
  float nextFire = 0;
  float atkDelay1 = 0.1f;
  float skillDelay = 0.3f;
  bool bulletDelay = true;
  std::vector<vz::Asset<vz::anim::Clip>> attackCombo = std::vector<vz::Asset<vz::anim::Clip>>(3);
  float attackAnimationSpeed = 1;
  std::vector<vz::Asset<vz::anim::Clip>> skillAnimation = std::vector<vz::Asset<vz::anim::Clip>>(3);
  float skillAnimationSpeed = 1;
  std::vector<int> manaCost = std::vector<int>(3, 0);
  vz::Asset<vz::anim::Clip> hurt;
  bool meleefwd = false;
  bool isCasting = false;
  int c = 0;
  int conCombo = 0;
  vz::Ref<vz::Transform> Maincam;
  vz::Ref<vz::GameObject> attackPointPrefab;
  vz::Ref<vz::Component> questM;  // the mission flow (MissionEvents)
  int str = 0, matk = 0;
  bool flinch = false;
  int skillEquip = 0;
  vz::Vec3 knock{0, 0, 0};
  AtkSound sound;
  vz::Ref<vz::GameObject> pet;
  // Turns the hero to the nearest enemy in front of it when a combo step starts (0: off).
  float autoFaceRange = 3.5f;

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  // The on-screen attack button: a melee request kept until it can be served.
  void Hit() { hitting = true; }
  void Flinch(vz::Vec3 direction);
  void WhileAttackSet(int watk);

  vz::Coroutine AttackCombo();
  vz::Coroutine MagicSkill(int skill);
  vz::Coroutine MeleeDash();
  vz::Coroutine KnockBack();

  // Whether a new attack may start now.
  bool Allowed() const;
  // The number of set combo clips before the first empty entry.
  int comboClips() const;
  StatusC* status() const;

 private:
  void Aim();
  void Melee();
  void TutorialStep();
  void PlayVoice(const vz::Asset<vz::AudioClip>& clip);
  void PlayState(const std::string& state);
  void CreateHit(vz::GameObject* prefab);
  void FaceNearestEnemy();
  vz::Component* Legacy() const;  // the model's legacy clip player
};
