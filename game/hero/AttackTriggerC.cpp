// The hero's attacks: combo timing and lock, skills and their cast wait, aiming, flinch and knock-back.
#include "game/hero/AttackTriggerC.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/kits/KitPhysics.h"
#include "engine/kits/PlayerAnimationC.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "game/hero/BulletStatusC.h"
#include "game/hero/SuperAttackHook.h"
#include "game/hero/StatusC.h"
#include "game/hero/Voice.h"
#include "game/base/Manager.h"
#include "game/base/MissionEvents.h"
#include "game/base/EngineLinks.h"

using vz::Time;

StatusC* AttackTriggerC::status() const { return GetComponent<StatusC>(); }

// The search starts at the model, or at the hero itself when no model is set. The result is a
// plain component because the header doesn't know the animation type; callers cast it back and
// must handle null.
vz::Component* AttackTriggerC::Legacy() const {
  vz::GameObject* m = mainModel ? mainModel.get() : gameObject();
  return m->GetComponentInChildren<vz::Animation>(true);
}

// An empty entry ends the combo even when later ones are set: "punch1", empty, "punch3" counts as
// 1.
int AttackTriggerC::comboClips() const {
  int n = 0;
  for (const auto& clip : attackCombo) {
    if (clip.name.empty()) break;
    ++n;
  }
  return n;
}

// At creation, before any Start: the mission intro's retagging of the hero (at the mission controller's
// start) must come after this component names the hero "Player".
void AttackTriggerC::Awake() {
  if (!mainModel) mainModel = gameObject();
  StatusC* st = status();
  // StatusC gets the same model and animation mode, so both components work on one setup.
  if (st) {
    st->mainModel = mainModel;
    st->useMecanim = useMecanim;
  }
  // BulletStatusC::Opposes compares this exact word to decide which hits may hurt the hero, and
  // CreateHit marks the hero's own hits with it.
  gameObject()->tag = "Player";
  MissionEvents* events = nullptr;
  // The manager beside this component is asked first, and a general search is the fallback. questM
  // stays null when neither finds a mission, which TutorialStep accepts.
  if (auto* m = GetComponent<Manager>()) events = m->questManager();
  if (!events) events = MissionEvents::Find();
  questM = events ? events->Controller() : nullptr;
  if (st) {
    str = st->addAtk;
    matk = st->addMatk;
  }
  auto* legacy = static_cast<vz::Animation*>(Legacy());
  if (!useMecanim && legacy) {
    // Combo clips share layer 15; MagicSkill puts its clip on 16, so the two kinds stay on
    // separate layers.
    for (const auto& clip : attackCombo) {
      if (clip.name.empty()) break;
      if (vz::anim::ClipState* s = legacy->State(clip.name)) s->layer = 15;
    }
  }
  if (!attackPoint) {
    // With neither a point nor a prefab to make one, freeze stops Update at its first test, and
    // the hurt clip and minimap steps below are skipped.
    if (!attackPointPrefab) {
      vz::Log("Please assign Attack Point");
      freeze = true;
      return;
    }
    // The new point is a child of the hero, so later hits start from wherever the hero has moved
    // or turned to.
    vz::GameObject* p = vz::Instantiate(attackPointPrefab.get(), transform()->position(), transform()->rotation(), transform());
    attackPoint = p->transform();
  }
  // The default name is taken only if the model really has such a clip; otherwise hurt stays empty
  // and Flinch plays no animation.
  if (!useMecanim && hurt.name.empty() && legacy && legacy->State("hurt")) hurt = vz::Asset<vz::anim::Clip>("hurt");
  if (vz::GameObject* minimap = vz::GameObject::FindWithTag("Minimap"))
    for (const auto& comp : minimap->components())
      if (enginelinks::MinimapTarget.On(comp.get())) enginelinks::MinimapTarget.Set(comp.get(), gameObject());
}

// The coroutines clear these flags only after their waits. One cut off halfway would leave
// isCasting set, and Allowed would then refuse each later attack, or atkDelay set, and Update
// would return at its first test.
void AttackTriggerC::OnDisable() {
  // Sequences stop with the object; a hero hidden mid-combo must be able to fight after it comes back.
  isCasting = atkDelay = meleefwd = flinch = shoot = false;
  conCombo = 0;
}

// Both conditions are needed: nextFire spaces attacks in time, while isCasting covers a sequence
// that runs longer than that interval.
bool AttackTriggerC::Allowed() const { return Time::time > nextFire && !isCasting; }

void AttackTriggerC::Update() {
  StatusC* st = status();
  // Button presses in these frames are lost, but a request stored in hitting survives until Melee
  // serves it.
  if (freeze || atkDelay || (st && st->freeze) || Time::timeScale == 0) return;
  float dt = Time::deltaTime;
  // Being knocked back replaces aiming, dashing and attacking for the frame. A unit direction
  // moves the hero at 6 units a second, so the 0.2 s of KnockBack push it about 1.2 units.
  if (flinch) {
    vz::kits::Move(gameObject(), knock * 6.0f * dt);
    return;
  }
  if (meleefwd) vz::kits::Move(gameObject(), transform()->forward() * 5.0f * dt);
  if (aimingType == AimType::Raycast) Aim();

  // Left Ctrl is the walk key on a keyboard: it never throws a punch as well.
  bool melee = vz::Input::GetButtonDown("Fire1") || hitting;
  if (melee) Melee();

  bool silenced = st && st->silence;
  // An equipped slot must exist and hold a prefab. The special buttons below use the same test, so
  // they also depend on skillEquip and not only on their own prefab slot.
  auto skillReady = [&] {
    return Allowed() && skillEquip >= 0 && skillEquip < int(skillPrefab.size()) && skillPrefab[size_t(skillEquip)] && !silenced;
  };
  if (vz::Input::GetButtonDown("Shoot") && skillReady()) {
    vz::Log("button trigger Shoot");
    StartCoroutine(MagicSkill(skillEquip), "MagicSkill");
  }
  for (int i = 0; i < 3; ++i) {
    static const vz::KeyCode keys[3] = {vz::KeyCode::Alpha1, vz::KeyCode::Alpha2, vz::KeyCode::Alpha3};
    // The choice can't change during a cast, and pressing the key of an empty slot keeps the
    // current skill.
    if (vz::Input::GetKeyDown(keys[i]) && !isCasting && i < int(skillPrefab.size()) && skillPrefab[size_t(i)]) skillEquip = i;
  }
  struct Special {
    const char* button;
    int type, child, prefab;
  };
  // Each row gives the button, attack type, child index under particlePoints and skill slot: Fire3
  // passes type 1 with child 1 and slot 2.
  for (const Special& s : {Special{"Fire3", 1, 1, 2}, Special{"Fire2", 0, 0, 1}}) {
    if (!vz::Input::GetButtonDown(s.button) || !skillReady()) continue;
    vz::Log("button trigger ", s.button);
    TutorialStep();
    // The special-attack hook takes the call and does nothing with it.
    if (auto* special = GetComponent<SpecialAttackC>()) {
      vz::Transform* point = particlePoints ? particlePoints->GetChild(s.child) : nullptr;
      vz::GameObject* prefab = s.prefab < int(skillPrefab.size()) ? skillPrefab[size_t(s.prefab)].get() : nullptr;
      special->launchAttack(s.type, point, prefab);
    }
  }
}

void AttackTriggerC::Melee() {
  if (!Allowed()) return;  // a button press is dropped; `hitting` waits to be served
  // A pause of over half a second after nextFire restarts the combo at its first clip. With
  // nextFire at 10.15, an attack at 10.4 continues with step c, while one at 10.7 begins again at
  // step 0.
  if (Time::time > nextFire + 0.5f) c = 0;
  TutorialStep();
  // The stored request is cleared only once the attack is allowed, so a tap during a running step
  // is served afterwards.
  hitting = false;
  if (attackCombo.empty()) return;
  // AttackCombo loops only while this count is above zero, so it has to be raised before the
  // coroutine starts.
  conCombo += 1;
  StartCoroutine(AttackCombo(), "AttackCombo");
}

// The flag drops only when the mission accepts the attack; until then each further attack reports
// again.
void AttackTriggerC::TutorialStep() {
  MissionEvents* q = MissionEvents::Of(questM.get());
  if (!tutorial || !q || !q->InTutorial()) return;
  if (q->TutorialAttack()) tutorial = false;
}

void AttackTriggerC::PlayVoice(const vz::Asset<vz::AudioClip>& clip) { voice::PlayOn(*this, clip); }

void AttackTriggerC::PlayState(const std::string& state) {
  // An animator on the hero itself wins over one on the model. With neither, the attack still goes
  // on, just without animation.
  vz::Animator* a = GetComponent<vz::Animator>();
  if (!a && mainModel) a = mainModel->GetComponentInChildren<vz::Animator>(true);
  if (a) a->Play(state);
  else vz::LogOnce("AttackTriggerC.noAnimator", gameObject()->name, ": no animation state machine to play ", state);
}

// The hit is placed in the world, not under the hero, and gets its damage at once from str and
// matk. The attack coroutines refresh both from StatusC beforehand. A prefab without BulletStatusC
// is created but receives no damage values.
void AttackTriggerC::CreateHit(vz::GameObject* prefab) {
  if (!prefab || !attackPoint) return;
  vz::GameObject* hit = vz::Instantiate(prefab, attackPoint->position(), attackPoint->rotation());
  if (auto* b = hit->GetComponent<BulletStatusC>()) b->Setting(str, matk, "Player", gameObject());
}

void AttackTriggerC::FaceNearestEnemy() {
  if (autoFaceRange <= 0) return;
  std::vector<vz::GameObject*> near;
  vz::Vec3 me = transform()->position();
  vz::kits::OverlapSphere(me, autoFaceRange, near);
  // For a level forward vector, the -0.2 limit below admits enemies up to about 101 degrees to
  // either side.
  vz::Vec3 fwd = transform()->forward();
  // This start value doubles as the mark for "nobody found", which leaves the hero's rotation
  // alone at the end.
  float best = 1e9f;
  vz::Vec3 face(0);
  for (vz::GameObject* go : near) {
    if (!go->CompareTag("Enemy")) continue;
    vz::Vec3 d = go->transform()->position() - me;
    // Height is dropped so that range is measured along the ground and the hero turns without
    // tilting.
    d.y = 0;
    float len2 = glm::dot(d, d);
    // An enemy practically on the same spot gives no direction to normalize, so it is passed over.
    if (len2 < 1e-4f || len2 > autoFaceRange * autoFaceRange) continue;
    // Only what is roughly in front: the player's aim stays the player's.
    if (glm::dot(vz::Normalized(d), vz::Vec3(fwd.x, 0, fwd.z)) < -0.2f) continue;
    if (len2 < best) {
      best = len2;
      face = d;
    }
  }
  if (best < 1e9f) transform()->SetRotation(vz::LookRotation(vz::Normalized(face)));
}

// Only the flag is set here; Update does the moving, at 5 units a second, so a full dash covers
// about 1 unit. It covers less when atkDelay or a flinch makes Update return early.
vz::Coroutine AttackTriggerC::MeleeDash() {
  meleefwd = true;
  co_await vz::Wait{0.2f};
  meleefwd = false;
}

vz::Coroutine AttackTriggerC::AttackCombo() {
  // Leaving before isCasting is set keeps later attacks possible, and clearing conCombo stops
  // refused requests from piling up.
  if (c < 0 || c >= int(attackCombo.size()) || attackCombo[size_t(c)].name.empty()) {
    vz::Log("Please assign attack animation in Attack Combo");
    conCombo = 0;
    co_return;
  }
  if (StatusC* st = status()) {
    // Attack values are read again for each sequence, so changes in StatusC since the last one
    // count in this hit.
    str = st->addAtk;
    matk = st->addMatk;
  }
  isCasting = true;
  FaceNearestEnemy();
  if (whileAttack == whileAtk::MeleeFwd) StartCoroutine(MeleeDash(), "MeleeDash");
  if (c < int(sound.attackComboVoice.size())) PlayVoice(sound.attackComboVoice[size_t(c)]);
  while (conCombo > 0) {
    // Only the legacy path fills this in. With an animator it stays 0, so the last step adds no
    // clip-length pause.
    float hold = 0;
    const std::string& clip = attackCombo[size_t(c)].name;
    if (useMecanim) {
      PlayState(clip);
    } else if (auto* legacy = static_cast<vz::Animation*>(Legacy())) {
      if (vz::anim::ClipState* s = legacy->State(clip)) {
        s->speed = attackAnimationSpeed;
        legacy->Play(clip);
        hold = s->length();
      }
    }
    // The hit appears as the step begins, before the atkDelay1 wait.
    CreateHit(attackPrefab.get());
    co_await vz::Wait{atkDelay1};
    c += 1;
    // Counted from after the first wait: with the defaults, a step begun at 10.0 gives nextFire
    // 10.25 (0.1 + 0.15), about when isCasting is released too.
    nextFire = Time::time + attackSpeed;
    conCombo -= 1;
    // With three entries, c runs 0, 1, 2 and wraps on reaching 3. atkDelay then holds all of
    // Update for the clip's length, so the finishing blow plays out before the hero acts again.
    if (c >= int(attackCombo.size())) {
      c = 0;
      atkDelay = true;
      co_await vz::Wait{hold};
      atkDelay = false;
    } else {
      co_await vz::Wait{attackSpeed};
    }
  }
  isCasting = false;
}

vz::Coroutine AttackTriggerC::MagicSkill(int n) {
  // The animation is required even when the slot has a prefab: no clip name, no cast.
  if (n < 0 || n >= int(skillAnimation.size()) || skillAnimation[size_t(n)].name.empty()) {
    vz::Log("Please assign skill animation in Skill Animation");
    co_return;
  }
  StatusC* st = status();
  if (st) {
    str = st->addAtk;
    matk = st->addMatk;
  }
  // A skill beyond the end of manaCost counts as free.
  int cost = n < int(manaCost.size()) ? manaCost[size_t(n)] : 0;
  // Mana must be above the cost, not equal to it. Silence is tested here as well because the
  // coroutine can also be started by name through reflection, past the check in Update.
  if (!st || st->mana <= cost || st->silence) co_return;
  PlayVoice(sound.magicCastVoice);
  isCasting = true;
  const std::string& clip = skillAnimation[size_t(n)].name;
  // This short wait remains when the legacy path finds no matching clip.
  float castWait = 0.1f;
  if (useMecanim) {
    if (auto* helper = GetComponent<vz::PlayerAnimationC>()) helper->AttackAnimation(clip);
    else PlayState(clip);
    // The cast clip's own length tells when the hand is out, as on the legacy path.
    if (vz::anim::Clip* data = skillAnimation[size_t(n)].get()) castWait = data->length - 0.3f;
    else castWait = 0.7f;
  } else if (auto* legacy = static_cast<vz::Animation*>(Legacy())) {
    if (vz::anim::ClipState* s = legacy->State(clip)) {
      s->layer = 16;
      s->speed = skillAnimationSpeed;
      legacy->Play(clip);
      // The projectile leaves 0.3 s before the clip ends: a 1.0 s clip gives a wait of 0.7 s.
      castWait = s->length() - 0.3f;
    }
  }
  nextFire = Time::time + skillDelay;
  // A clip shorter than 0.3 s would give a negative wait, hence the floor at zero. With
  // bulletDelay off, the clip length is ignored.
  co_await vz::Wait{bulletDelay ? std::max(castWait, 0.0f) : 0.1f};
  shoot = true;
  if (n < int(skillPrefab.size())) CreateHit(skillPrefab[size_t(n)].get());
  // isCasting holds through this second wait, so a 0.7 s cast wait with a 0.3 s skillDelay blocks
  // new attacks for about 1 s.
  co_await vz::Wait{skillDelay};
  isCasting = false;
  shoot = false;
}

void AttackTriggerC::Aim() {
  if (!Maincam || !attackPoint) return;
  auto* cam = Maincam->gameObject()->GetComponent<vz::Camera>();
  vz::Vec3 origin = Maincam->position(), dir = Maincam->forward();
  // Without a camera component, the transform's own position and forward direction serve as the
  // ray.
  if (cam) {
    vz::Ray r = cam->ViewportPointToRay(vz::Vec3(0.5f, 0.5f, 0));
    origin = r.origin;
    dir = r.direction;
  }
  vz::Vec3 point;
  // When the ray meets nothing there is no point to look at, so the attack point simply takes the
  // camera's rotation.
  if (vz::kits::Raycast(origin, dir, INFINITY, &point, gameObject())) attackPoint->LookAt(point);
  else attackPoint->SetRotation(Maincam->rotation());
}

vz::Coroutine AttackTriggerC::KnockBack() {
  flinch = true;
  co_await vz::Wait{0.2f};
  flinch = false;
}

// BulletStatusC::Contact sends this by name with a unit vector pointing from the damage object to
// the hero. Update scales that vector, so a longer one would push the hero farther.
void AttackTriggerC::Flinch(vz::Vec3 direction) {
  StatusC* st = status();
  if (!sound.hurtVoice.name.empty() && st && st->health > 0) PlayVoice(sound.hurtVoice);
  knock = direction;
  // An earlier knock-back left running would end the new one too soon: with hits at 0 and 0.15 s,
  // flinch would drop at 0.2 instead of 0.35.
  StopCoroutine("KnockBack");
  StartCoroutine(KnockBack(), "KnockBack");
  if (!useMecanim && !hurt.name.empty())
    if (auto* legacy = static_cast<vz::Animation*>(Legacy())) legacy->Play(hurt.name);
}

void AttackTriggerC::WhileAttackSet(int watk) {
  // Any number other than 1 or 2 selects MeleeFwd.
  whileAttack = watk == 2 ? whileAtk::WalkFree : watk == 1 ? whileAtk::Immobile : whileAtk::MeleeFwd;
}

VZ_ENUM(whileAtk, {{"MeleeFwd", whileAtk::MeleeFwd}, {"Immobile", whileAtk::Immobile}, {"WalkFree", whileAtk::WalkFree}});
VZ_ENUM(AimType, {{"Normal", AimType::Normal}, {"Raycast", AimType::Raycast}});

VZ_REFLECT(AtkSound) {
  VZ_FIELD(attackComboVoice);
  VZ_FIELD(magicCastVoice);
  VZ_FIELD(hurtVoice);
}

// Content sets these fields by name, as the header's example shows, so renaming one also means
// changing the content. Running state such as c, conCombo and isCasting is exposed as well.
VZ_REFLECT(AttackTriggerC) {
  VZ_FIELD(mainModel);
  VZ_FIELD(attackPoint);
  VZ_FIELD(attackPrefab);
  VZ_FIELD(particlePoints);
  VZ_FIELD(shoot);
  VZ_FIELD(hitting);
  VZ_FIELD(useMecanim);
  VZ_FIELD(whileAttack);
  VZ_FIELD(aimingType);
  VZ_FIELD(skillPrefab);
  VZ_FIELD(tutorial);
  VZ_FIELD(atkDelay);
  VZ_FIELD(freeze);
  VZ_FIELD(attackSpeed);
  VZ_FIELD(nextFire);
  VZ_FIELD(atkDelay1);
  VZ_FIELD(skillDelay);
  VZ_FIELD(bulletDelay);
  VZ_FIELD(attackCombo);
  VZ_FIELD(attackAnimationSpeed);
  VZ_FIELD(skillAnimation);
  VZ_FIELD(skillAnimationSpeed);
  VZ_FIELD(manaCost);
  VZ_FIELD(hurt);
  VZ_FIELD(meleefwd);
  VZ_FIELD(isCasting);
  VZ_FIELD(c);
  VZ_FIELD(conCombo);
  VZ_FIELD(Maincam);
  VZ_FIELD(attackPointPrefab);
  VZ_FIELD(questM);
  VZ_FIELD(str);
  VZ_FIELD(matk);
  VZ_FIELD(flinch);
  VZ_FIELD(skillEquip);
  VZ_FIELD(knock);
  VZ_FIELD(sound);
  VZ_FIELD(pet);
  VZ_FIELD(autoFaceRange);
  t.Op("Hit", &AttackTriggerC::Hit);
  // This name has to match the message sent by BulletStatusC::Contact.
  t.Op("Flinch", &AttackTriggerC::Flinch);
  t.Op("WhileAttackSet", &AttackTriggerC::WhileAttackSet);
  t.Op("AttackCombo", &AttackTriggerC::AttackCombo);
  t.Op("MagicSkill", &AttackTriggerC::MagicSkill);
}
