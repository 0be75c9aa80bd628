// The enemy AI: target search, the Idle / Moving / Pausing states, the attack loop, flinch and flee.
#include "game/enemies/AIsetC.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kits/KitPhysics.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/StickmanRenderer.h"
#include "game/hero/BulletStatusC.h"
#include "game/hero/StatusC.h"
#include "game/hero/Voice.h"
#include "game/enemies/EnemySenses.h"
#include "game/enemies/lookAtEnemy.h"

using vz::Time;

namespace {
bool IsTargetTag(const std::string& tag) { return tag == "Player" || tag == "Ally" || tag == "Civilian" || tag == "Dragable"; }
// What an enemy may go for lives on these: not the city's buildings and ground, nor the other enemies
// (a hurt enemy searches well over a hundred metres, past most of its gang).
uint32_t SearchMask() {
  static uint32_t mask = ~vz::LayerMask::GetMask({"Building", "Ground", "UI", "Minimap", "Enemy", "Vehicle"}).value;
  return mask;
}
}  // namespace

StatusC* AIsetC::status() const { return enemysenses::CachedStatus(*this, status_); }

bool AIsetC::hurt() const { return enemysenses::Hurt(status()); }

float AIsetC::searchRadius() const { return enemysenses::SearchRadius(hurt(), detectRange, lostSight); }

vz::Vec3 AIsetC::Flat(const vz::Vec3& p) const { return vz::Vec3(p.x, transform()->position().y, p.z); }

void AIsetC::Start() {
  gameObject()->tag = "Enemy";
  if (!attackPoint) attackPoint = transform();
  if (!mainModel) mainModel = gameObject();
  enemysenses::ShareWithStatus(status(), useMecanim, mainModel, atk, matk);
  followState = AIState::Idle;
  if (useMecanim) {
    if (!animator) animator = mainModel->GetComponentInChildren<vz::Animator>(true);
  } else {
    PlayAnim(idleAnimation.name);
  }
}

void AIsetC::PlayAnim(const std::string& name) {
  if (name.empty()) return;
  if (useMecanim) {
    if (animator) animator->Play(name);
  } else if (auto* legacy = mainModel ? mainModel->GetComponentInChildren<vz::Animation>(true) : nullptr) {
    legacy->Play(name);
  }
}

void AIsetC::ShowIdle() {
  runSent_ = false;
  if (useMecanim) {
    if (animator) animator->SetBool("run", false);
  } else if (auto* legacy = mainModel ? mainModel->GetComponentInChildren<vz::Animation>(true) : nullptr) {
    if (!idleAnimation.name.empty()) legacy->CrossFade(idleAnimation.name, 0.2f);
  }
}

void AIsetC::ShowRunning() {
  runSent_ = true;
  if (useMecanim) {
    if (animator) animator->SetBool("run", true);
  } else if (auto* legacy = mainModel ? mainModel->GetComponentInChildren<vz::Animation>(true) : nullptr) {
    if (!movingAnimation.name.empty()) legacy->CrossFade(movingAnimation.name, 0.2f);
  }
}

void AIsetC::PlayVoice(const vz::Asset<vz::AudioClip>& clip) { voice::PlayOn(*this, clip); }

void AIsetC::FaceTarget() {
  if (!followTarget) return;
  vz::Vec3 d = Flat(followTarget->position()) - transform()->position();
  if (glm::dot(d, d) < 1e-8f) return;
  transform()->SetRotation(vz::LookRotation(vz::Normalized(d)));
}

void AIsetC::EnemyRunAway() {
  if (!followTarget || !mainModel || mainModel.get() == gameObject()) return;
  vz::Vec3 away = transform()->position() - Flat(followTarget->position());
  if (glm::dot(away, away) < 1e-8f) return;
  mainModel->transform()->SetRotation(vz::LookRotation(vz::Normalized(away)));
}

void AIsetC::MoveBy(vz::Vec3 horizontal) {
  bool still = glm::dot(horizontal, horizontal) == 0;
  // Found standing on the ground and not moved since, it still stands there: most of a crowd waits
  // like this, and asking the controller costs a visit to several records a frame. Asked again now
  // and then, in case the ground went.
  if (still && restingAt_ != 0 && transform()->version() == restingAt_ &&
      ((Time::frameCount + (reinterpret_cast<uintptr_t>(this) >> 6)) & 31) != 0)
    return;
  restingAt_ = 0;
  // Standing on the street there is nothing to sweep: most enemies wait like this, every frame.
  if (!Walk(horizontal)) restingAt_ = transform()->version();
}

bool AIsetC::Walk(const vz::Vec3& horizontal) {
  // The kit's walk under gravity, with the controller looked up once instead of three times a move.
  if (!controller_) controller_ = GetComponent<vz::CharacterController>();
  vz::CharacterController* cc = controller_.get();
  if (!cc || !cc->enabled() || !gameObject()->activeInHierarchy())
    return vz::kits::WalkWithGravity(gameObject(), horizontal, fall_, gravity, Time::deltaTime);
  if (cc->isGrounded()) {
    if (glm::dot(horizontal, horizontal) == 0) return false;
    fall_ = 2.0f;
  } else {
    fall_ = std::min(fall_ + gravity * Time::deltaTime, 40.0f);
  }
  vz::Vec3 d = horizontal + vz::Vec3(0, -fall_ * Time::deltaTime, 0);
  if (glm::dot(d, d) > 0 && vz::IsFinite(d)) cc->Move(d);
  return true;
}

namespace {
// Who an enemy may go for, from the world's tag index once a frame for all enemies together.
bool AnyCandidateNear(const vz::Vec3& centre, float radius) {
  static enemysenses::TaggedNearby candidates{"Player", "Ally", "Civilian", "Dragable"};
  return candidates.Any(centre, radius);
}
}  // namespace

void AIsetC::Search() {
  found_.clear();
  vz::Vec3 me = transform()->position();
  float radius = searchRadius();
  if (!AnyCandidateNear(me, radius)) return;
  vz::kits::OverlapSphere(me, radius, found_, SearchMask());
  vz::GameObject* best = nullptr;
  float bestD = INFINITY;
  for (vz::GameObject* go : found_) {
    if (go == gameObject() || !IsTargetTag(go->tag)) continue;
    vz::Vec3 d = go->transform()->position() - me;
    float d2 = glm::dot(d, d);
    if (d2 < bestD) {
      bestD = d2;
      best = go;
    }
  }
  if (best) {
    followTarget = best->transform();
    if (useMecanim && animator && !readySent_) {
      animator->SetBool("ready", true);
      readySent_ = true;
    }
  }
}

namespace {
constexpr float kPi = 3.14159265f;
// The places round one target, and who holds each (weak: a beaten enemy's place is free at once).
struct Ring {
  vz::Ref<vz::Transform> target;
  int close = 0;                        // places at striking distance
  std::vector<vz::Ref<AIsetC>> holder;  // the close places first, then twice as many further out
};
std::vector<Ring>& Rings() {
  static std::vector<Ring> rings;
  static const vz::World* world = nullptr;
  if (vz::World::Current() != world) {
    world = vz::World::Current();
    rings.clear();
  }
  return rings;
}
Ring* RingOf(const vz::Transform* target, int close) {
  if (!target) return nullptr;
  std::vector<Ring>& rings = Rings();
  Ring* unused = nullptr;
  for (Ring& r : rings) {
    if (r.target.get() == target) return &r;
    if (!r.target && !unused) unused = &r;
  }
  if (close <= 0) return nullptr;  // only looking
  if (!unused) unused = &rings.emplace_back();
  unused->target = const_cast<vz::Transform*>(target);
  unused->close = close;
  unused->holder.assign(size_t(3 * close), {});
  return unused;
}
float Wrap(float a) {
  a = std::fmod(a + kPi, 2 * kPi);
  return (a < 0 ? a + 2 * kPi : a) - kPi;
}
vz::Vec3 Around(float angle) { return vz::Vec3(std::cos(angle), 0, std::sin(angle)); }
}  // namespace

float AIsetC::PlaceAngle(int p) const {
  const Ring* r = RingOf(placeTarget_.get(), 0);
  int n = r ? r->close : std::max(1, ringPlaces);
  if (p < n) return float(p) * 2 * kPi / float(n);
  // Further out twice as many, between the close ones.
  return (float(p - n) + 0.5f) * kPi / float(n);
}

float AIsetC::PlaceDistance(int p) const {
  const Ring* r = RingOf(placeTarget_.get(), 0);
  int n = r ? r->close : std::max(1, ringPlaces);
  // Close ones a little inside striking distance, so they stop there and strike.
  return p < n ? 0.8f * approachDistance : std::max(holdDistance, approachDistance + 1.5f);
}

vz::Vec3 AIsetC::PlacePoint() const {
  if (place < 0 || !placeTarget_) return transform()->position();
  return Flat(placeTarget_->position()) + Around(PlaceAngle(place)) * PlaceDistance(place);
}

void AIsetC::LeavePlace() {
  if (Ring* r = RingOf(placeTarget_.get(), 0);
      r && place >= 0 && place < int(r->holder.size()) && r->holder[size_t(place)] == this)
    r->holder[size_t(place)].Reset();
  place = -1;
  placeTarget_.Reset();
}

void AIsetC::TakePlace() {
  vz::Transform* target = followTarget.get();
  if (!surround || fleeModeOn || !target) {
    LeavePlace();
    return;
  }
  if (placeTarget_.get() != target) LeavePlace();
  Ring* r = RingOf(target, std::max(1, ringPlaces));
  int n = r->close, all = int(r->holder.size());
  bool held = place >= 0 && place < all && r->holder[size_t(place)] == this;
  if (held && place < n) return;
  vz::Vec3 centre = Flat(target->position());
  vz::Vec3 off = transform()->position() - centre;
  float mine = std::sqrt(off.x * off.x + off.z * off.z);
  float side = mine > 1e-3f ? std::atan2(off.z, off.x) : 0.0f;
  // The free place nearest its own side, so no one crosses the others' way to reach it.
  auto nearest = [&](int from, int to) {
    int pick = -1;
    float best = INFINITY;
    for (int p = from; p < to; ++p) {
      if (r->holder[size_t(p)] && !(r->holder[size_t(p)] == this)) continue;
      float d = std::abs(Wrap(PlaceAngle(p) - side));
      if (d < best - 1e-4f) {
        best = d;
        pick = p;
      }
    }
    return pick;
  };
  int p = nearest(0, n);
  if (p < 0) {
    // All close places taken: one held by an enemy still far off goes to this nearer one (that one
    // finds itself a place further out on its next step).
    float farthest = mine + 3.0f;
    for (int q = 0; q < n; ++q) {
      AIsetC* other = r->holder[size_t(q)].get();
      if (!other) continue;
      vz::Vec3 o = other->transform()->position() - centre;
      float d = std::sqrt(o.x * o.x + o.z * o.z);
      if (d > farthest) {
        farthest = d;
        p = q;
      }
    }
  }
  if (p >= 0 && r->holder[size_t(p)] && !(r->holder[size_t(p)] == this)) {
    AIsetC* other = r->holder[size_t(p)].get();
    other->place = -1;
    other->placeTarget_.Reset();
  }
  if (p < 0) {
    if (held) return;  // keeps its place further out
    p = nearest(n, all);
  }
  if (held) r->holder[size_t(place)].Reset();
  place = p;
  if (p >= 0) {
    r->holder[size_t(p)] = this;
    placeTarget_ = target;
  } else {
    placeTarget_.Reset();
  }
}

bool AIsetC::WalkToPlace() {
  vz::Vec3 centre = Flat(followTarget->position());
  vz::Vec3 me = transform()->position();
  vz::Vec3 off = me - centre;
  off.y = 0;
  float dist = glm::length(off);
  float angle = PlaceAngle(place), at = PlaceDistance(place);
  float side = dist > 1e-3f ? std::atan2(off.z, off.x) : angle;
  float turn = Wrap(angle - side);
  vz::Vec3 goal = centre + Around(angle) * at;
  // Near the target and on the wrong side of it: round it, not through the others.
  float outer = std::max(at, holdDistance);
  if (std::abs(turn) > 0.35f && dist < outer + 4.0f)
    goal = centre + Around(side + std::copysign(std::min(std::abs(turn), 0.6f), turn)) * std::clamp(dist, at, outer);
  vz::Vec3 step = goal - me;
  step.y = 0;
  float len = glm::length(step);
  if (len < 0.1f) return false;
  MoveBy(step * (std::min(speed * Time::deltaTime, len) / len));
  return true;
}

void AIsetC::SwitchToMoving() {
  followState = AIState::Moving;
  ShowRunning();
}

void AIsetC::Flash() {
  auto* body = mainModel ? mainModel->GetComponentInChildren<vz::StickmanRenderer>(true) : nullptr;
  if (!body || hurtFlashTime <= 0) return;
  if (flashLeft_ <= 0) bodyColor_ = body->color;
  body->color = hurtColor;
  flashLeft_ = hurtFlashTime;
}

void AIsetC::EndFlash() {
  if (flashLeft_ <= 0) return;
  flashLeft_ = 0;
  if (auto* body = mainModel ? mainModel->GetComponentInChildren<vz::StickmanRenderer>(true) : nullptr) body->color = bodyColor_;
}

void AIsetC::ShowWindUp(bool on) {
  if (vz::GameObject* m = windUpMarker.get(); m && m->activeSelf() != on) m->SetActive(on);
}

void AIsetC::Update() {
  if (Time::deltaTime <= 0) return;
  if (flashLeft_ > 0 && (flashLeft_ -= Time::deltaTime) <= 0) {
    flashLeft_ = 1;
    EndFlash();
  }
  Think();
  ThinAnimation(farAnimation > 0 && followState == AIState::Idle && !flinch && !attacking &&
                !AnyCandidateNear(transform()->position(), farAnimation));
}

namespace {
// Whether the player's camera may see a character standing here. Without a camera nothing says it is
// hidden, so it is taken as seen.
bool MaySee(const vz::Vec3& feet) {
  static vz::Ref<vz::Camera> camera;
  static int64_t frame = -1;
  static const vz::World* world = nullptr;
  if (int64_t(vz::Time::frameCount) != frame || vz::World::Current() != world) {
    frame = int64_t(vz::Time::frameCount);
    world = vz::World::Current();
    camera = vz::Camera::main();
  }
  vz::Camera* c = camera.get();
  return !c || c->SphereInView(feet + vz::Vec3(0, 1, 0), 2.5f);
}
}  // namespace

void AIsetC::ThinAnimation(bool far) {
  vz::Animator* a = animator.get();
  if (!a) return;
  if (!far) {
    if (thinned_) a->SetEnabled(true);
    thinned_ = false;
    return;
  }
  if (!thinned_) {
    a->SetEnabled(false);
    thinned_ = true;
    // Spread over the four frames, so a crowd does not step all at once.
    thinFrame_ = int((reinterpret_cast<uintptr_t>(this) >> 6) & 3);
    thinTime_ = 0;
  }
  thinTime_ += Time::deltaTime;
  if (++thinFrame_ >= 4) {
    thinFrame_ = 0;
    // Out of sight the states and events still run; the joints wait until it can be seen.
    a->Step(thinTime_, MaySee(transform()->position()));
    thinTime_ = 0;
  }
}

void AIsetC::Think() {
  Search();
  if (useMecanim && animator && hurtSent_ != int(flinch)) {
    animator->SetBool("hurt", flinch);  // told on change: a name lookup per enemy per frame adds up
    hurtSent_ = int(flinch);
  }
  if (flinch) {
    MoveBy(knock * 6.0f * Time::deltaTime);
    return;
  }
  StatusC* st = status();
  if (freeze || (st && st->freeze) || !followTarget) {
    MoveBy(vz::Vec3(0));  // still falls
    return;
  }
  vz::Vec3 me = transform()->position();
  vz::Vec3 target = followTarget->position();
  switch (followState) {
    case AIState::Idle: {
      distance = vz::Distance(Flat(target), me);
      if (hurt() || (distance < detectRange && std::abs(target.y - me.y) <= 4.0f)) SwitchToMoving();
      MoveBy(vz::Vec3(0));
      break;
    }
    case AIState::Patrol:  // only creatures list it
      MoveBy(vz::Vec3(0));
      break;
    case AIState::Pausing: {
      FaceTarget();
      distance = vz::Distance(Flat(target), me);
      if (distance > approachDistance) SwitchToMoving();
      MoveBy(vz::Vec3(0));
      break;
    }
    case AIState::Moving: {
      float d = vz::Distance(target, me);
      if (d <= approachDistance) {
        followState = AIState::Pausing;
        ShowIdle();
        if (!fleeModeOn) StartCoroutine(Attack(), "Attack");
        MoveBy(vz::Vec3(0));
      } else if (d >= lostSight) {
        LeavePlace();
        if (st) st->health = st->maxHealth;
        followState = AIState::Idle;
        ShowIdle();
        MoveBy(vz::Vec3(0));
      } else if (TakePlace(), place >= 0) {
        // Walking or circling to its place round the target, facing the target; standing once there.
        bool walking = WalkToPlace();
        if (!walking) MoveBy(vz::Vec3(0));
        FaceTarget();
        if (walking != runSent_) walking ? ShowRunning() : ShowIdle();
      } else {
        vz::Vec3 dir = fleeModeOn ? -transform()->forward() : transform()->forward();
        if (fleeModeOn) EnemyRunAway();
        dir.y = 0;
        MoveBy(dir * speed * Time::deltaTime);
        FaceTarget();
        if (useMecanim && animator) animator->SetBool("run", true);
        runSent_ = true;
      }
      break;
    }
  }
}

// A gang shown for a mission, or a new enemy: the enemy pointers that went off come back.
void AIsetC::OnEnable() { lookAtEnemy::EnemyAppeared(); }

void AIsetC::OnDisable() {
  // Sequences stop with the object: a group hidden mid-swing must not come back stuck in it.
  freeze = attacking = castSkill = flinch = false;
  LeavePlace();
  ShowWindUp(false);
  EndFlash();
  ThinAnimation(false);
}

vz::Coroutine AIsetC::Attack() {
  cancelAttack = false;
  StatusC* st = status();
  // One attack at a time: not while one runs, while knocked back or while held by the status.
  if (attacking || freeze || flinch || (st && st->freeze)) co_return;
  freeze = true;
  attacking = true;
  PlayAnim(attackAnimation.name);
  ShowWindUp(true);
  co_await vz::Wait{attackCast};
  ShowWindUp(false);
  if (cancelAttack) {
    freeze = false;
    attacking = false;
    co_return;
  }
  if (!flinch) PlayVoice(attackVoice);
  if (bulletPrefab && attackPoint) {
    vz::GameObject* hit = vz::Instantiate(bulletPrefab.get(), attackPoint->position(), attackPoint->rotation());
    if (auto* b = hit->GetComponent<BulletStatusC>()) b->Setting(atk, matk, "Enemy", gameObject());
  }
  co_await vz::Wait{attackDelay};
  freeze = false;
  attacking = false;
  ShowRunning();
  CheckDistance();
}

void AIsetC::CheckDistance() {
  if (!followTarget) {
    LeavePlace();
    ShowIdle();
    followState = AIState::Idle;
    return;
  }
  float d = vz::Distance(followTarget->position(), transform()->position());
  if (d > approachDistance) {
    followState = AIState::Moving;
    ShowRunning();
  } else {
    FaceTarget();
    ShowIdle();  // squares up in place rather than walking on the spot between blows
    StartCoroutine(Attack(), "Attack");
  }
}

vz::Coroutine AIsetC::KnockBack() {
  flinch = true;
  co_await vz::Wait{0.2f};
  flinch = false;
}

void AIsetC::Flinch(vz::Vec3) {
  Flash();  // a stable enemy stands its ground, but the blow still shows
  if (stability) return;
  StatusC* st = status();
  if (st && st->health >= 1) PlayVoice(hurtVoice);
  cancelAttack = true;
  ShowWindUp(false);
  FaceTarget();
  knock = -transform()->forward();
  knock.y = 0;
  StopCoroutine("KnockBack");
  StartCoroutine(KnockBack(), "KnockBack");
  if (!useMecanim && !hurtAnimation.name.empty())
    if (auto* legacy = mainModel ? mainModel->GetComponentInChildren<vz::Animation>(true) : nullptr) {
      legacy->PlayQueued(hurtAnimation.name, vz::anim::QueueMode::PlayNow);
      if (!movingAnimation.name.empty()) legacy->CrossFade(movingAnimation.name, 0.2f);
    }
  followState = AIState::Moving;
}

void AIsetC::ActivateSkill(vz::GameObject* skill, float castTime, float delay, std::string anim, float dist) {
  cancelAttack = false;
  StatusC* st = status();
  if (!followTarget || vz::Distance(followTarget->position(), transform()->position()) > dist) return;
  if ((st && (st->silence || st->freeze)) || castSkill) return;
  StartCoroutine(SkillSequence(skill, castTime, delay, std::move(anim)), "SkillSequence");
}

vz::Coroutine AIsetC::SkillSequence(vz::Ref<vz::GameObject> skill, float castTime, float delay, std::string anim) {
  freeze = true;
  castSkill = true;
  PlayAnim(anim);
  co_await vz::Wait{castTime};
  if (cancelAttack) {
    freeze = false;
    castSkill = false;
    co_return;
  }
  if (skill && attackPoint) {
    vz::GameObject* hit = vz::Instantiate(skill.get(), attackPoint->position(), attackPoint->rotation());
    if (auto* b = hit->GetComponent<BulletStatusC>()) b->Setting(atk, matk, "Enemy", gameObject());
  }
  co_await vz::Wait{delay};
  freeze = false;
  castSkill = false;
  ShowRunning();
}

void AIsetC::FindClosest() {
  gos.clear();
  vz::Vec3 me = transform()->position();
  float best = INFINITY;
  for (vz::GameObject* go : vz::GameObject::FindGameObjectsWithTag("Player")) {
    gos.push_back(go);
    vz::Vec3 d = go->transform()->position() - me;
    float d2 = glm::dot(d, d);
    if (d2 < best) {
      best = d2;
      followTarget = go->transform();
    }
  }
}

void AIsetC::Touched(vz::GameObject* other) {
  if (!other || !other->CompareTag("Bullet")) return;
  if (StatusC* st = status()) st->Death();
}

void AIsetC::OnCollisionEnter(const vz::Collision& c) { Touched(vz::kits::ObjectOf(c)); }
void AIsetC::OnControllerColliderHit(const vz::ControllerColliderHit& hit) { Touched(vz::kits::ObjectOf(hit)); }
void AIsetC::OnTriggerEnter(vz::Collider& other) { Touched(vz::kits::ObjectOf(other)); }

VZ_ENUM(AIState,
        {{"Moving", AIState::Moving}, {"Pausing", AIState::Pausing}, {"Idle", AIState::Idle}, {"Patrol", AIState::Patrol}});

VZ_REFLECT(AIsetC) {
  VZ_FIELD(mainModel);
  VZ_FIELD(followTarget);
  VZ_FIELD(approachDistance);
  VZ_FIELD(detectRange);
  VZ_FIELD(lostSight);
  VZ_FIELD(farAnimation);
  VZ_FIELD(speed);
  VZ_FIELD(useMecanim);
  VZ_FIELD(animator);
  VZ_FIELD(movingAnimation);
  VZ_FIELD(idleAnimation);
  VZ_FIELD(attackAnimation);
  VZ_FIELD(hurtAnimation);
  VZ_FIELD(flinch);
  VZ_FIELD(fleeModeOn);
  VZ_FIELD(stability);
  VZ_FIELD(freeze);
  VZ_FIELD(bulletPrefab);
  VZ_FIELD(attackPoint);
  VZ_FIELD(attackCast);
  VZ_FIELD(attackDelay);
  VZ_FIELD(followState);
  VZ_FIELD(distance);
  VZ_FIELD(atk);
  VZ_FIELD(matk);
  VZ_FIELD(knock);
  VZ_FIELD(cancelAttack);
  VZ_FIELD(attacking);
  VZ_FIELD(castSkill);
  VZ_FIELD(gos);
  VZ_FIELD(attackVoice);
  VZ_FIELD(hurtVoice);
  VZ_FIELD(gravity);
  VZ_FIELD(windUpMarker);
  VZ_FIELD(hurtColor);
  VZ_FIELD(hurtFlashTime);
  VZ_FIELD(surround);
  VZ_FIELD(ringPlaces);
  VZ_FIELD(holdDistance);
  VZ_FIELD(place);
  t.Op("Flinch", &AIsetC::Flinch);
  t.Op("FindClosest", &AIsetC::FindClosest);
  t.Op("CheckDistance", &AIsetC::CheckDistance);
}
