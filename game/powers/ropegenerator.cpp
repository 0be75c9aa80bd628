// The rope: aim, shot, pull and landing, and its two tutorial pop-ups.
#include "game/powers/ropegenerator.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kits/CharacterMotorC.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/powers/PowerShot.h"

namespace {

uint32_t BuildingMask() { return vz::LayerMask::GetMask({"Building"}).value; }

}  // namespace

vz::LineRenderer* ropegenerator::Line() const {
  if (!rop_gen_point) return nullptr;
  return rop_gen_point->GetComponentInChildren<vz::LineRenderer>(true);
}

vz::Animator* ropegenerator::HeroAnimator() const { return player ? powershot::HeroAnimator(player.get()) : nullptr; }

void ropegenerator::ShowRope(bool on) {
  vz::LineRenderer* line = Line();
  if (line) line->gameObject()->SetActive(on);
}

void ropegenerator::Start() {
  if (Aim) Aim->SetActive(false);
  ShowRope(false);
  move = false;
  if (vz::LineRenderer* line = Line()) {
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, rop_gen_point->transform()->position());
  }
  ropeGenerator = vz::PrefStore::GetInt("ropeGenerator");
  if (!player) vz::LogOnce("ropegenerator.noPlayer", "ropegenerator: no hero assigned; the rope does nothing");
}

void ropegenerator::MoveRope() {
  if (sound_touch)
    if (auto* a = GetComponent<vz::AudioSource>()) a->PlayOneShot(sound_touch, 0.7f);
  // The first time a player reaches for the rope, the two pop-ups explain it (until the first is passed).
  if (!tutorialShown_ && ropeGenerator == 0 && tutorial) {
    tutorialShown_ = true;
    tutorial->SetActive(true);
    if (tutorial_popUp) tutorial_popUp->SetActive(true);
    if (tutorial_popUp1) tutorial_popUp1->SetActive(false);
  }
  if (Count == 0) {
    if (Aim) Aim->SetActive(true);
    Count = 1;
  } else {
    Count = 0;
    if (Aim) Aim->SetActive(false);
    MoveToPoint();
  }
}

bool ropegenerator::Aimed(vz::Vec3& hit, vz::Vec3& landing) const {
  vz::Camera* cam = camera ? camera.get() : vz::Camera::main();
  if (!cam) return false;
  vz::Ray ray = cam->ViewportPointToRay({kAimX, kAimY, 0});
  vz::RaycastHit h;
  if (!vz::Physics::Raycast(ray, h, kRange, BuildingMask(), vz::QueryTriggerInteraction::Ignore)) return false;
  if (!h.collider || !h.gameObject()->CompareTag("Building")) return false;
  hit = h.point;
  vz::Vec3 n = h.normal;
  // Landing: the hero stands where the rope took, never inside what it hit.
  float radius = 0.5f;
  if (player)
    if (auto* cc = player->GetComponent<vz::CharacterController>()) radius = cc->radius;
  if (n.y > 0.7f) {
    landing = hit;  // a roof or a ledge: feet on the surface
    return true;
  }
  // A wall: a roof edge just above is taken instead of hanging on the wall.
  vz::Vec3 flat = glm::length(vz::Vec3(n.x, 0, n.z)) > 1e-4f ? glm::normalize(vz::Vec3(n.x, 0, n.z)) : vz::Vec3(0);
  vz::Vec3 probe = hit - flat * (radius + 0.3f) + vz::Vec3(0, kMantle, 0);
  vz::RaycastHit top;
  if (vz::Physics::Raycast(probe, {0, -1, 0}, top, kMantle, BuildingMask(), vz::QueryTriggerInteraction::Ignore) &&
      top.normal.y > 0.7f) {
    landing = top.point;
    return true;
  }
  // Against the wall: out along the wall's normal by the hero's radius and a margin, feet a little
  // below the hit so the hand holds the rope where it took.
  landing = hit + flat * (radius + 0.15f) - vz::Vec3(0, 1.2f, 0);
  return true;
}

void ropegenerator::MoveToPoint() {
  if (vz::LineRenderer* line = Line()) {
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, rop_gen_point->transform()->position());
  }
  vz::Vec3 hit, landing;
  if (!player || !Aimed(hit, landing)) {
    vz::Log("Rope: no building within ", kRange, " units");
    return;
  }
  hit_pos = hit;
  if (vz::LineRenderer* line = Line()) line->SetPosition(1, hit_pos);
  StopCoroutine("Pull");
  StartCoroutine(Pull(landing), "Pull");
  vz::Log("Rope: took at ", hit.x, " ", hit.y, " ", hit.z);
}

vz::Coroutine ropegenerator::Pull(vz::Vec3 target) {
  dummy = target;
  pullFrom_ = player->transform()->position();
  dist = glm::length(player->transform()->position() - dummy);
  if (vz::Animator* a = HeroAnimator()) a->SetTrigger("jj");
  ShowRope(true);
  co_await vz::Wait{kThrow};
  if (vz::Animator* a = HeroAnimator(); a && a->layerCount() > kHangLayer) a->SetLayerWeight(kHangLayer, 1);
  ShowRope(true);
  move = true;
  Motor(false);
  // Pulled along the rope he faces where it goes, so he lands with his back to the camera that aimed it.
  if (vz::Vec3 way(target.x - pullFrom_.x, 0, target.z - pullFrom_.z); glm::length(way) > 0.1f)
    player->transform()->SetRotation(vz::LookRotation(glm::normalize(way)));
  co_await vz::Wait{7.7f};
}

void ropegenerator::Motor(bool on) {
  if (!player) return;
  if (auto* m = player->GetComponent<vz::CharacterMotorC>()) {
    // The pull places the hero itself; the motor must neither fall nor keep speed meanwhile.
    m->velocity = vz::Vec3(0);
    m->SetEnabled(on);
  }
}

bool ropegenerator::InsideBuilding(vz::Vec3 feet) const {
  float radius = 0.35f, height = 1.8f;
  vz::Vec3 centre{0, 0.9f, 0};
  if (player)
    if (auto* cc = player->GetComponent<vz::CharacterController>()) {
      radius = cc->radius;
      height = cc->height;
      centre = cc->center;
    }
  // The capsule as three spheres a little thinner than it, so touching a wall is not "inside".
  float r = std::max(radius - 0.05f, 0.05f);
  float half = std::max(height * 0.5f - radius, 0.0f);
  for (float k : {-1.0f, 0.0f, 1.0f})
    if (vz::Physics::CheckSphere(feet + centre + vz::Vec3(0, k * half, 0), r, BuildingMask(),
                                 vz::QueryTriggerInteraction::Ignore))
      return true;
  return false;
}

void ropegenerator::Arrive() {
  move = false;
  // A rope that took in a corner or under an overhang may end in a wall: back along the pull until clear.
  vz::Transform* hero = player->transform();
  vz::Vec3 at = hero->position();
  vz::Vec3 back = pullFrom_ - at;
  float length = glm::length(back);
  landedClear = !InsideBuilding(at);
  for (float d = 0.25f; !landedClear && d <= length; d += 0.25f) {
    vz::Vec3 p = at + back * (d / length);
    if (!InsideBuilding(p)) {
      hero->SetPosition(p);
      landedClear = true;
    }
  }
  if (!landedClear) vz::Log("Rope: the landing is inside a building and no clear place was found on the way");
  if (vz::Animator* a = HeroAnimator(); a && a->layerCount() > kHangLayer) a->SetLayerWeight(kHangLayer, 0);
  ShowRope(false);
  Motor(true);
  vz::Log("Rope: arrived");
}

void ropegenerator::Update() {
  if (!player) return;
  if (vz::LineRenderer* line = Line(); line && line->positionCount() >= 2)
    line->SetPosition(0, rop_gen_point->transform()->position());
  vz::Transform* hero = player->transform();
  dist = glm::length(hero->position() - dummy);
  if (!move) return;
  hero->SetPosition(vz::MoveTowards(hero->position(), dummy, kPullSpeed * vz::Time::deltaTime));
  if (dist <= kArrive) Arrive();
}

void ropegenerator::tutorialpoint() {
  if (tutorial_popUp) tutorial_popUp->SetActive(false);
  if (tutorial_popUp1) tutorial_popUp1->SetActive(true);
  vz::PrefStore::SetInt("ropeGenerator", 1);
  ropeGenerator = 1;
}

void ropegenerator::tutorial2() {
  for (const auto& o : {tutorial, tutorial_popUp, tutorial_popUp1})
    if (o) o->SetActive(false);
}

VZ_REFLECT(ropegenerator) {
  VZ_FIELD(sound_touch);
  VZ_FIELD(tutorial);
  VZ_FIELD(tutorial_popUp);
  VZ_FIELD(tutorial_popUp1);
  VZ_FIELD(player);
  VZ_FIELD(rop_gen_point);
  VZ_FIELD(camera);
  VZ_FIELD(hit_pos);
  VZ_FIELD(move);
  VZ_FIELD(dummy);
  VZ_FIELD(dist);
  VZ_FIELD(Aim);
  VZ_FIELD(Count);
  VZ_FIELD(ropeGenerator);
  VZ_FIELD(landedClear);
  t.Op("MoveRope", &ropegenerator::MoveRope);
  t.Op("MoveToPoint", &ropegenerator::MoveToPoint);
  t.Op("tutorialpoint", &ropegenerator::tutorialpoint);
  t.Op("tutorial2", &ropegenerator::tutorial2);
}
