// The third-person follow rig: follows, swings behind the hero, keeps out of buildings, fades props.
#include "engine/kits/FollowCameraC.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kits/CameraDragC.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace vz {

namespace {
float Ease(float sharpness, float dt) { return 1.0f - std::exp(-std::max(0.0f, sharpness) * dt); }

// Local yaw of the pivot and its limits, read from the orbit component by field name.
struct Orbit {
  float yaw = 0, minY = -1e9f, maxY = 1e9f;
  bool found = false;
};
Orbit ReadOrbit(const Transform* pivot) {
  Orbit o;
  if (!pivot) return o;
  for (const auto& c : pivot->gameObject()->components()) {
    const FieldInfo* e = c->type().FindField("euler");
    const FieldInfo* lo = c->type().FindField("minY");
    const FieldInfo* hi = c->type().FindField("maxY");
    if (!e || !lo || !hi || e->codec != &CodecFor<Vec3>() || lo->codec != &CodecFor<float>()) continue;
    o.yaw = static_cast<Vec3*>(e->access(c.get()))->y;
    o.minY = *static_cast<float*>(lo->access(c.get()));
    o.maxY = *static_cast<float*>(hi->access(c.get()));
    o.found = true;
    break;
  }
  return o;
}
}  // namespace

void FollowCameraC::Start() { Snap(); }

// Switched back on (after an intro shot or a ride), the rig starts at the hero instead of swooping
// over from where it was left.
void FollowCameraC::OnEnable() { started_ = false; }
void FollowCameraC::OnDisable() { RestoreFades(); }
void FollowCameraC::OnDestroy() { RestoreFades(); }

void FollowCameraC::Snap() {
  if (!target) return;
  transform()->SetPosition(target->position() + targetOffset);
  lastTarget_ = target->position();
  started_ = true;
  Place(0, true);
}

namespace {
// Names the settings or content give that no layer has are left out.
LayerMask MaskOf(const std::vector<std::string>& names) {
  LayerMask mask = LayerMask::Nothing();
  for (const std::string& name : names) mask = mask | LayerMask::Of(Layers::NameToLayer(name));
  return mask;
}
}  // namespace

LayerMask FollowCameraC::SolidMask() const { return MaskOf(collisionLayers); }

float FollowCameraC::Collide(const Vec3& from, const Vec3& dir, float length, float least) const {
  // A ball the size of the near plane swept from the pivot: a cast that starts inside something (the
  // hero's own capsule) does not report it, and only solid layers of the world stop the camera.
  LayerMask mask = SolidMask();
  RaycastHit hit;
  if (Physics::SphereCast(from, collisionRadius, dir, hit, length, mask, QueryTriggerInteraction::Ignore))
    return std::clamp(hit.distance, least, length);
  return length;
}

void FollowCameraC::Place(float dt, bool snap) {
  if (!pivot || !cameraTransform) return;
  Vec3 from = pivot->position();
  Vec3 back = pivot->rotation() * Vec3(0, 0, -1);
  float want = Collide(from, back, distance, minDistance);
  // In at once so the wall never shows; out gently so the view does not jump.
  if (snap || current_ < 0 || want < current_) current_ = want;
  else current_ += (want - current_) * Ease(returnSharpness, dt);
  // Rising as it comes in: none at half the distance or more, the whole lift at the closest.
  float half = distance * 0.5f;
  float lift = half > minDistance ? closeLift * std::clamp((half - current_) / (half - minDistance), 0.0f, 1.0f) : 0.0f;
  if (lift > 0) {
    // Not into a ceiling or a balcony above.
    Vec3 at = from + back * current_;
    lift = std::min(lift, Collide(at, pivot->rotation() * Vec3(0, 1, 0), lift, 0.0f));
  }
  Vec3 local(0, lift, -current_);
  cameraTransform->SetLocalPosition(local);
  cameraTransform->SetLocalRotation(lift > 0 ? LookRotation(Normalized(-local)) : Quat(1, 0, 0, 0));
}

float FollowCameraC::ClearBehind(float yaw) const {
  Quat turn = QuatFromEuler(Vec3(0, yaw, 0)) * pivot->localRotation();
  return Collide(pivot->position(), turn * Vec3(0, 0, -1), distance, 0.0f);
}

float FollowCameraC::SwingAside(float rigYaw, float dt) {
  if (!pivot || distance <= 0) return rigYaw;
  float behind = ClearBehind(rigYaw);
  float roomy = distance * 0.7f;
  if (!aside_ && behind >= distance * asideBelow) return rigYaw;
  if (behind >= roomy) {
    aside_ = false;  // room enough where it looks now: done
    return rigYaw;
  }
  // The nearest turn with room; the side already chosen first, so it does not flip between two.
  float side = aside_ && asideTarget_ < 0 ? -1.0f : 1.0f;
  float best = 0, bestClear = behind;
  for (float step : {30.0f, 60.0f, 90.0f, 120.0f, 150.0f, 180.0f}) {
    for (float sign : {side, -side}) {
      float clear = ClearBehind(rigYaw + sign * step);
      if (clear > bestClear + 0.01f) {
        best = sign * step;
        bestClear = clear;
      }
    }
    if (bestClear >= roomy) break;
  }
  if (bestClear < behind + 0.5f) return rigYaw;  // nowhere better: pulled in and lifted it stays
  aside_ = true;
  asideTarget_ = best;
  float swing = best * Ease(asideSharpness, dt);
  autoTurn_ += swing;
  return rigYaw + swing;
}

float FollowCameraC::FadeOf(const GameObject* prop) const {
  for (const Faded& f : fades_)
    if (f.prop.get() == prop) return f.amount;
  return 0;
}

void FollowCameraC::Blocking(Collider* c) {
  if (!c || c->attachedRigidbody()) return;
  GameObject* prop = c->gameObject();
  if (!prop || (target && prop->transform()->IsChildOf(target.get()))) return;
  if (c->isTrigger && (leafy_.value & LayerMask::Of(prop->layer).value) == 0) return;
  for (Faded& f : fades_)
    if (f.prop.get() == prop) {
      f.blocking = true;
      return;
    }
  Faded f;
  f.prop = prop;
  f.blocking = true;
  // Once, when it first comes in the way: the prop's own meshes and those of its parts (a tree's crown).
  for (MeshRenderer* m : prop->GetComponentsInChildren<MeshRenderer>()) f.meshes.emplace_back(m, m->alpha);
  if (!f.meshes.empty()) fades_.push_back(std::move(f));
}

void FollowCameraC::FadeProps(float dt) {
  seeThroughBlocks_ = false;
  if (!target || !cameraTransform) return;
  leafy_ = MaskOf(leafyLayers);
  LayerMask mask = MaskOf(seeThroughLayers) | leafy_;
  for (Faded& f : fades_) f.blocking = false;
  if (mask.value != 0) {
    Vec3 eye = cameraTransform->position();
    Vec3 side = cameraTransform->rotation() * Vec3(0.3f, 0, 0);
    Vec3 feet = target->position();
    // The hero's head, chest and hips, and the chest's edges: a post in front of any of them is in the way.
    for (Vec3 p : {feet + Vec3(0, 1.65f, 0), feet + Vec3(0, 1.15f, 0), feet + Vec3(0, 0.6f, 0), feet + Vec3(0, 1.15f, 0) + side,
                   feet + Vec3(0, 1.15f, 0) - side}) {
      Vec3 d = p - eye;
      float length = glm::length(d);
      if (length < 1e-3f) continue;
      for (const RaycastHit& h : Physics::RaycastAll(eye, d / length, length, mask, QueryTriggerInteraction::Collide))
        Blocking(h.collider);
    }
    // A canopy or a post the camera stands in.
    for (Collider* c : Physics::OverlapSphere(eye, collisionRadius, mask, QueryTriggerInteraction::Collide)) Blocking(c);
  }
  float step = Ease(fadeSharpness, dt);
  for (Faded& f : fades_) {
    f.clearFor = f.blocking ? 0 : f.clearFor + dt;
    float goal = f.blocking || f.clearFor < fadeHold ? 1.0f : 0.0f;
    f.amount = dt > 0 ? f.amount + (goal - f.amount) * step : f.amount;
    if (goal == 0 && f.amount < 0.01f) f.amount = 0;
    if (f.blocking && f.amount < 0.5f) seeThroughBlocks_ = true;
    float keep = 1.0f - f.amount * (1.0f - std::clamp(seeThroughAlpha, 0.0f, 1.0f));
    for (auto& [mesh, alpha] : f.meshes)
      if (MeshRenderer* m = mesh.get()) m->alpha = alpha * keep;
  }
  // Back as the scene had them: forgotten.
  std::erase_if(fades_, [](const Faded& f) { return !f.prop.get() || (f.amount == 0 && !f.blocking); });
  fadedProps = int(fades_.size());
}

void FollowCameraC::RestoreFades() {
  for (Faded& f : fades_)
    for (auto& [mesh, alpha] : f.meshes)
      if (MeshRenderer* m = mesh.get()) m->alpha = alpha;
  fades_.clear();
  fadedProps = 0;
  seeThroughBlocks_ = false;
}

void FollowCameraC::ResetWatch() {
  hiddenFor = longestHidden = 0;
  crampedFor = longestCramped = 0;
}

void FollowCameraC::Watch(float dt) {
  if (!target || !cameraTransform) return;
  Vec3 eye = cameraTransform->position();
  LayerMask mask = SolidMask();
  bool hidden = Physics::CheckSphere(eye, 0.05f, mask, QueryTriggerInteraction::Ignore);
  const Camera* cam = cameraTransform->gameObject()->GetComponentInChildren<Camera>();
  for (float height : {1.15f, 1.65f}) {  // chest and head
    if (hidden) break;
    Vec3 p = target->position() + Vec3(0, height, 0);
    if (cam) {
      Vec3 v = cam->WorldToViewportPoint(p);
      if (v.z <= cam->nearClipPlane || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) hidden = true;
    }
    if (!hidden && Physics::Linecast(eye, p, mask, QueryTriggerInteraction::Ignore)) hidden = true;
  }
  // A prop in the way counts until it has faded enough to see through.
  if (seeThroughBlocks_) hidden = true;
  heroHidden = hidden;
  hiddenFor = hidden ? hiddenFor + dt : 0;
  longestHidden = std::max(longestHidden, hiddenFor);
  cramped = current_ >= 0 && current_ < distance * asideBelow - 0.01f;
  crampedFor = cramped ? crampedFor + dt : 0;
  longestCramped = std::max(longestCramped, crampedFor);
}

void FollowCameraC::LateUpdate() {
  if (!target) return;
  if (!started_) Snap();
  float dt = Time::deltaTime;
  Transform* rig = transform();
  Vec3 goal = target->position() + targetOffset;
  Vec3 at = rig->position() + (goal - rig->position()) * Ease(followSharpness, dt);
  if (maxVerticalLag >= 0) at.y = std::clamp(at.y, goal.y - maxVerticalLag, goal.y + maxVerticalLag);
  rig->SetPosition(at);

  Orbit orbit = ReadOrbit(pivot.get());
  float rigYaw = rig->eulerAngles().y;
  // Pushing on past the orbit's limit turns the rig itself.
  if (drag && orbit.found) {
    float dy = drag->yawDelta;
    if ((dy > 0 && orbit.yaw >= orbit.maxY - 0.01f) || (dy < 0 && orbit.yaw <= orbit.minY + 0.01f)) rigYaw += dy;
  }
  // Swing behind the hero while it moves and the player is not looking around.
  Vec3 moved = target->position() - lastTarget_;
  moved.y = 0;
  lastTarget_ = target->position();
  bool recentDrag = drag && Time::unscaledTime - drag->lastDragTime() < headingDelay;
  if (followHeading && !recentDrag && dt > 0 && glm::length(moved) / dt > 1.0f) {
    float heading = std::atan2(moved.x, moved.z) * kRad2Deg;
    float viewYaw = rigYaw + orbit.yaw;
    float delta = DeltaAngle(viewYaw, heading);
    // Running towards the camera is the player's choice: the rig does not spin round for it.
    if (std::fabs(delta) < 120.0f) {
      float swing = delta * Ease(headingSharpness, dt);
      rigYaw += swing;
      autoTurn_ += swing;
    }
  }
  if (!recentDrag && dt > 0) rigYaw = SwingAside(rigYaw, dt);
  rig->SetRotation(QuatFromEuler(Vec3(0, rigYaw, 0)));
  Place(dt, false);
  FadeProps(dt);
  Watch(dt);
}

VZ_REFLECT(FollowCameraC) {
  VZ_FIELD(target);
  VZ_FIELD(pivot);
  VZ_FIELD(cameraTransform);
  VZ_FIELD(drag);
  VZ_FIELD(targetOffset);
  VZ_FIELD(distance);
  VZ_FIELD(minDistance);
  VZ_FIELD(closeLift);
  VZ_FIELD(collisionRadius);
  VZ_FIELD(collisionLayers);
  VZ_FIELD(followSharpness);
  VZ_FIELD(maxVerticalLag);
  VZ_FIELD(followHeading);
  VZ_FIELD(headingSharpness);
  VZ_FIELD(headingDelay);
  VZ_FIELD(returnSharpness);
  VZ_FIELD(asideBelow);
  VZ_FIELD(asideSharpness);
  VZ_FIELD(seeThroughLayers);
  VZ_FIELD(leafyLayers);
  VZ_FIELD(seeThroughAlpha);
  VZ_FIELD(fadeSharpness);
  VZ_FIELD(fadeHold);
  VZ_FIELD(fadedProps);
  VZ_FIELD(heroHidden);
  VZ_FIELD(hiddenFor);
  VZ_FIELD(longestHidden);
  VZ_FIELD(cramped);
  VZ_FIELD(crampedFor);
  VZ_FIELD(longestCramped);
  t.Op("ResetWatch", &FollowCameraC::ResetWatch);
}

}  // namespace vz
