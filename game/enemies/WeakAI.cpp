// The skittish creature: the search for the hero and enemies, the timed run, the knock-back.
#include "game/enemies/WeakAI.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/kits/KitPhysics.h"
#include "engine/reflect/Reflect.h"
#include "game/enemies/EnemySenses.h"
#include "game/hero/StatusC.h"

using vz::Time;

namespace {
// What scares a creature lives on these layers; the city's buildings and ground never do.
uint32_t SearchMask() {
  static uint32_t mask = ~vz::LayerMask::GetMask({"Building", "Ground", "UI", "Minimap", "Vehicle"}).value;
  return mask;
}

// The heroes and enemies standing anywhere, taken once a frame for every creature: most creatures of
// the city are far from all of them and skip the sphere query.
bool AnyScareNear(const vz::Vec3& centre, float radius) {
  static enemysenses::TaggedNearby scares{"Player", "Enemy"};
  return scares.Any(centre, radius);
}
}  // namespace

StatusC* WeakAI::status() const { return enemysenses::CachedStatus(*this, status_); }

bool WeakAI::hurt() const { return enemysenses::Hurt(status()); }

float WeakAI::searchRadius() const { return enemysenses::SearchRadius(hurt(), detectRange, lostSight); }

void WeakAI::Start() {
  if (!attackPoint) attackPoint = transform();
  if (!mainModel) mainModel = gameObject();
  enemysenses::ShareWithStatus(status(), useMecanim, mainModel, atk, matk);
  followState = AIState::Idle;
  if (useMecanim) {
    if (!animator) animator = mainModel->GetComponentInChildren<vz::Animator>(true);
  } else if (auto* legacy = mainModel->GetComponentInChildren<vz::Animation>(true)) {
    if (!idleAnimation.name.empty()) legacy->Play(idleAnimation.name);
    // The hurt clip plays over whatever runs beneath it.
    if (vz::anim::ClipState* s = hurtAnimation.name.empty() ? nullptr : legacy->State(hurtAnimation.name)) s->layer = 10;
  }
}

void WeakAI::OnDisable() {
  // The sequences stop with the object: a creature switched off mid-run comes back standing.
  if (turned_ != 0) Turn(-float(turned_));
  turned_ = 0;
  RunningInRange = false;
  runs_ = 0;
  flinch = false;
  followState = AIState::Idle;
}

void WeakAI::CrossFade(const vz::Asset<vz::anim::Clip>& clip) {
  if (clip.name.empty() || !mainModel) return;
  // A state-machine creature gets the same cross-fades when it also carries legacy clips.
  if (auto* legacy = mainModel->GetComponentInChildren<vz::Animation>(true)) legacy->CrossFade(clip.name, 0.2f);
}

void WeakAI::Turn(float degrees) {
  if (!mainModel) return;
  vz::Transform* t = mainModel->transform();
  t->SetRotation(vz::AngleAxis(degrees, vz::Vec3(0, 1, 0)) * t->rotation());
}

void WeakAI::MoveBy(vz::Vec3 horizontal) {
  // The controller slides along what it meets and never passes through it: a creature cornered
  // against a wall stays at the wall for the rest of its run.
  vz::kits::WalkWithGravity(gameObject(), horizontal, fall_, gravity, Time::deltaTime);
}

void WeakAI::Update() {
  if (Time::deltaTime <= 0) return;
  if (RunningInRange) {
    vz::Vec3 dir = transform()->rotation() * runDirection;
    dir.y = 0;
    MoveBy(dir * speed * Time::deltaTime);
    return;
  }
  followTarget = nullptr;
  Search();
  if (useMecanim && animator) animator->SetBool("hurt", flinch);
  if (flinch) {
    MoveBy(knock * 6.0f * Time::deltaTime);
    return;
  }
  StatusC* st = status();
  MoveBy(vz::Vec3(0));  // still falls off a kerb
  if (freeze || (st && st->freeze) || !followTarget || followState != AIState::Idle) return;
  vz::Vec3 me = transform()->position();
  vz::Vec3 target = followTarget->position();
  distance = vz::Distance(vz::Vec3(target.x, me.y, target.z), me);
  if (hurt() || (distance < detectRange && std::abs(target.y - me.y) <= 4.0f)) {
    followState = AIState::Moving;
    if (useMecanim) {
      if (animator) animator->SetBool("run", true);
    } else {
      CrossFade(movingAnimation);
    }
  }
}

void WeakAI::Search() {
  vz::Vec3 me = transform()->position();
  float radius = searchRadius();
  if (!AnyScareNear(me, radius)) return;
  found_.clear();
  vz::kits::OverlapSphere(me, radius, found_, SearchMask());
  for (vz::GameObject* go : found_) {
    if (go == gameObject() || !(go->CompareTag("Player") || go->CompareTag("Enemy"))) continue;
    vz::Vec3 d = go->transform()->position() - me;
    // A full-health creature minds only what is on its own level and near; once hurt it runs from
    // anything within the wide radius.
    if (!hurt() && (d.x * d.x + d.z * d.z >= detectRange * detectRange || std::abs(d.y) > 4.0f)) continue;
    followTarget = go->transform();
    StartCoroutine(Run(), "Run");
  }
}

vz::Coroutine WeakAI::Run() {
  int turn = angle;
  if (allowTurn) {
    switch (vz::Random::Range(0, 3)) {
      case 0:
        turn = 180;
        break;
      case 1:
        turn = -90;
        break;
      default:
        turn = 90;
        break;
    }
    angle = turn;
  }
  // The run starts facing what scared it, so "back" is away from it.
  if (followTarget && runs_ == 0 && mainModel.get() == gameObject()) {
    vz::Vec3 d = followTarget->position() - transform()->position();
    d.y = 0;
    if (glm::dot(d, d) > 1e-6f) transform()->SetRotation(vz::LookRotation(vz::Normalized(d)));
  }
  RunningInRange = true;
  followState = AIState::Moving;
  ++runs_;
  turned_ += turn;
  Turn(float(turn));
  CrossFade(movingAnimation);
  if (useMecanim && animator) animator->SetBool("run", true);
  co_await vz::Wait{float(turnDelay)};
  Turn(-float(turn));
  turned_ -= turn;
  CrossFade(idleAnimation);
  if (useMecanim && animator) animator->SetBool("run", false);
  followState = AIState::Idle;
  if (--runs_ <= 0) {
    runs_ = 0;
    RunningInRange = false;
  }
}

vz::Coroutine WeakAI::KnockBack() {
  flinch = true;
  co_await vz::Wait{0.2f};
  flinch = false;
}

void WeakAI::Flinch(vz::Vec3) {
  if (stability) return;
  StatusC* st = status();
  if (!hurtVoice.name.empty() && st && st->health > 0)
    if (auto* src = GetComponent<vz::AudioSource>())
      if (std::shared_ptr<vz::AudioClip> clip = hurtVoice.shared()) {
        src->SetClip(clip);
        src->Play();
      }
  knock = -transform()->forward();
  knock.y = 0;
  StopCoroutine("KnockBack");
  StartCoroutine(KnockBack(), "KnockBack");
  if (!useMecanim && mainModel && !hurtAnimation.name.empty())
    if (auto* legacy = mainModel->GetComponentInChildren<vz::Animation>(true)) {
      legacy->PlayQueued(hurtAnimation.name, vz::anim::QueueMode::PlayNow);
      CrossFade(movingAnimation);
    }
  followState = AIState::Moving;
}

VZ_REFLECT(WeakAI) {
  VZ_FIELD(mainModel);
  VZ_FIELD(followTarget);
  VZ_FIELD(runDirection);
  VZ_FIELD(angle);
  VZ_FIELD(detectRange);
  VZ_FIELD(lostSight);
  VZ_FIELD(speed);
  VZ_FIELD(turnDelay);
  VZ_FIELD(allowTurn);
  VZ_FIELD(useMecanim);
  VZ_FIELD(animator);
  VZ_FIELD(movingAnimation);
  VZ_FIELD(idleAnimation);
  VZ_FIELD(attackAnimation);
  VZ_FIELD(hurtAnimation);
  VZ_FIELD(flinch);
  VZ_FIELD(stability);
  VZ_FIELD(freeze);
  VZ_FIELD(attackPoint);
  VZ_FIELD(RunningInRange);
  VZ_FIELD(followState);
  VZ_FIELD(distance);
  VZ_FIELD(atk);
  VZ_FIELD(matk);
  VZ_FIELD(knock);
  VZ_FIELD(hurtVoice);
  VZ_FIELD(gravity);
  t.Op("Flinch", &WeakAI::Flinch);
}
