// The driving brain of a city car and the chase cars' part in the car missions.
#include "game/vehicles/CarAI.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kits/CarControllerC.h"
#include "engine/kits/KitPhysics.h"
#include "engine/kits/MinimapItem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/base/Manager.h"
#include "game/base/MissionEvents.h"
#include "game/vehicles/PlayerTriggerEvents.h"

using vz::GameObject;
using vz::Vec3;

namespace {
// Steers a car from point to point by pushing its rigid body, and turns contacts into mission
// results. Each physics step first rescues a car outside the world, then checks the gate and the
// route, picks the point, turns, limits roll and speed, and applies one force. Stop switches the
// brain off and freezes the body; Resume undoes both. Collisions and triggers find the mission
// flow through Quest and skip the report when there is none.
constexpr float kReachDistance = 10;  // a route point this close (horizontally) counts as passed
constexpr float kPushDown = 100;      // times the driving force, down, with every wheel in the air
// Degrees; 328 is 360 - 32, so the car may lean 32 either way.
constexpr float kRollLow = 32, kRollHigh = 328;
}  // namespace

// A roll of 90 gives 32, 200 gives 328, and 350 (a lean of 10 the other way) is kept.
float CarAI::ClampRoll(float roll) {
  if (roll > kRollLow && roll < kRollHigh) return roll < 180 ? kRollLow : kRollHigh;
  return roll;
}

// Stop and Resume switch the component off and on again, so collecting is done on the first enable
// only and the car keeps its lists.
void CarAI::OnEnable() {
  if (collected_) return;
  collected_ = true;
  Collect();
}

MissionEvents* CarAI::Quest() {
  if (!questManager)
    if (auto* m = GetComponent<Manager>())
      if (MissionEvents* e = m->questManager()) questManager = e->Controller();
  return MissionEvents::Of(questManager.get());
}

// The spline is the source of the route: points listed before are dropped. Wheels already listed
// are kept.
void CarAI::Collect() {
  box = GetComponent<vz::BoxCollider>();
  Quest();
  points.clear();
  if (GameObject* s = spline.get())
    for (int i = 0; i < s->transform()->childCount(); ++i) points.push_back(s->transform()->GetChild(i));
  if (wheelColliders.empty())
    for (vz::WheelCollider* w : gameObject()->GetComponentsInChildren<vz::WheelCollider>(true)) wheelColliders.push_back(w);
}

bool CarAI::CanDrive() {
  if (!HasRoute()) {
    vz::LogOnce(vz::Str("CarAI.route.", gameObject()->name), "Car ", gameObject()->name, " has a route of ", points.size(),
                " point(s): it stays parked");
    return false;
  }
  if (wheelColliders.empty()) {
    vz::LogOnce(vz::Str("CarAI.wheels.", gameObject()->name), "Car ", gameObject()->name, " has no wheels: it stays parked");
    return false;
  }
  if (!GetComponent<vz::Rigidbody>()) {
    vz::LogOnce(vz::Str("CarAI.body.", gameObject()->name), "Car ", gameObject()->name, " has no Rigidbody: it stays parked");
    return false;
  }
  return true;
}

void CarAI::FixedUpdate() {
  lastForce_ = Vec3(0);
  vz::Transform* t = transform();
  Vec3 pos = t->position();
  // Comes before the gate and route checks, so a waiting or parked car is rescued too.
  if (pos.y < floorHeight || std::abs(pos.x) > worldExtent || std::abs(pos.z) > worldExtent) Recover();

  // The step that finds the gate open only sets isRide; driving starts on the next. A car without
  // a gate drives whatever isRide says.
  if (buttons && !isRide) {
    isRide = buttons->activeInHierarchy();
    return;
  }
  if (!CanDrive()) return;
  auto* rb = GetComponent<vz::Rigidbody>();
  float dt = vz::Time::fixedDeltaTime;

  if (currentIndx < 0 || size_t(currentIndx) >= points.size()) currentIndx = 0;
  vz::Transform* p = points[size_t(currentIndx)].get();
  if (p) {
    Vec3 level = p->position();
    level.y = pos.y;
    if (glm::length(level - pos) < kReachDistance) currentIndx = (currentIndx + 1) % int(points.size());
  }
  target = points[size_t(currentIndx)];
  if (!target) return;

  Vec3 d = target->position() - pos;
  d.y = 0;
  if (glm::length(d) > 1e-4f) {
    vz::Quat want = vz::LookRotation(glm::normalize(d));
    // Turns by a share of the remaining angle: at a 0.02 s step and rotateSpeed 3 it is 0.06. The
    // cap of 1 stops it turning past the target.
    vz::Quat q = glm::slerp(t->rotation(), want, std::min(1.0f, dt * rotateSpeed));
    t->SetRotation(q);
  }

  Vec3 e = t->eulerAngles();
  float roll = ClampRoll(e.z);
  if (roll != e.z) t->SetEulerAngles(Vec3(e.x, e.y, roll));

  Vec3 v = rb->velocity();
  // Each world axis is limited on its own, so at 20 a diagonal run can reach about 28. Clearing d
  // on that axis also stops the push along it.
  if (std::abs(v.x) > maxVelocity) {
    v.x = std::copysign(maxVelocity, v.x);
    d.x = 0;
  }
  if (std::abs(v.z) > maxVelocity) {
    v.z = std::copysign(maxVelocity, v.z);
    d.z = 0;
  }
  rb->SetVelocity(v);

  bool grounded = false;
  for (const auto& w : wheelColliders) {
    if (vz::WheelCollider* wc = w.get()) {
      grounded = grounded || wc->isGrounded();
      wc->brakeTorque = 0;  // the brain pushes the body; the wheels only roll
      wc->motorTorque = 0;
    }
  }
  // One wheel on the ground is enough to drop the push. In the air with movementSpeed 20000 the
  // downward part is 20000 * 100 = 2,000,000.
  Vec3 g = grounded ? Vec3(0) : Vec3(0, -kPushDown, 0);
  Vec3 dir = glm::length(d) > 1e-4f ? glm::normalize(d) : Vec3(0);
  lastForce_ = movementSpeed * (dir + g);
  rb->AddForce(lastForce_);
}

// Runs before FixedUpdate checks currentIndx, so the index is brought into range here. The car
// goes 1 above the point, or above 0 if the point is lower: y -7 gives 1, y 3 gives 4. Speeds are
// cleared so that the fall does not carry on.
void CarAI::Recover() {
  ++recoveries_;
  vz::Transform* t = transform();
  Vec3 back = t->position();
  vz::Transform* p = !points.empty() ? points[size_t(std::max(0, currentIndx)) % points.size()].get() : nullptr;
  if (p) back = p->position();
  back.y = std::max(back.y, 0.0f) + 1.0f;
  vz::Log("Car ", gameObject()->name, " left the world: put back on its route");
  Vec3 e = t->eulerAngles();
  t->SetPosition(back);
  t->SetEulerAngles(Vec3(0, e.y, 0));
  if (auto* rb = GetComponent<vz::Rigidbody>()) {
    rb->SetVelocity(Vec3(0));
    rb->SetAngularVelocity(Vec3(0));
  }
}

void CarAI::Stop() {
  isRide = false;
  SetEnabled(false);
  if (auto* rb = GetComponent<vz::Rigidbody>()) {
    rb->constraints = vz::RigidbodyConstraints::FreezeAll;
    rb->SetVelocity(Vec3(0));
    rb->SetAngularVelocity(Vec3(0));
  }
}

// Collects again while the list is empty, for a spline assigned after the first enable.
bool CarAI::HasRoute() {
  if (points.empty() && spline) Collect();
  return points.size() >= 2;
}

void CarAI::Resume() {
  // A parked car without a route stays parked when the hero walks away from it.
  if (!taken && HasRoute()) {
    isRide = true;
    SetEnabled(true);
  }
  // Done for a taken or routeless car as well: Stop froze the body, and it must be free to move
  // without this brain.
  if (auto* rb = GetComponent<vz::Rigidbody>()) {
    rb->constraints = vz::RigidbodyConstraints::None;
    rb->WakeUp();
  }
}

void CarAI::RemoveMark() {
  if (auto* item = GetComponent<vz::MinimapItem>()) item->DestroyItem(true);
}

void CarAI::Shot() {
  if (box) box->SetEnabled(false);
  if (auto* rb = GetComponent<vz::Rigidbody>()) {
    rb->constraints = vz::RigidbodyConstraints::FreezeAll;
    rb->SetVelocity(Vec3(0));
  }
}

// Compares the boxes' extents along the side directions of both; one direction with a gap proves
// them apart. Otherwise the smallest overlap is the shortest way out. Two cars 2 wide and 4 long,
// side by side with centres 1.5 apart, overlap by 1 + 1 - 1.5 = 0.5 across and 4 along, so with
// margin 0.05 `b` moves 0.55 sideways, away from `a`.
vz::Vec3 CarAI::PushOut(const vz::BoxCollider& a, const vz::BoxCollider& b, float margin) {
  struct Flat {
    vz::Vec2 c, x, z, half;
  };
  auto flat = [](const vz::BoxCollider& box) {
    vz::Transform* t = box.transform();
    vz::Vec3 c = t->TransformPoint(box.center), s = t->lossyScale();
    auto dir = [](vz::Vec3 v) {
      vz::Vec2 d(v.x, v.z);
      float l = glm::length(d);
      // An axis pointing straight up has no ground direction; a fixed one avoids dividing by zero.
      return l > 1e-5f ? d / l : vz::Vec2(1, 0);
    };
    return Flat{
        {c.x, c.z}, dir(t->right()), dir(t->forward()), {0.5f * box.size.x * std::abs(s.x), 0.5f * box.size.z * std::abs(s.z)}};
  };
  Flat fa = flat(a), fb = flat(b);
  vz::Vec2 d = fb.c - fa.c;
  float least = 1e30f;
  vz::Vec2 out(0);
  for (vz::Vec2 axis : {fa.x, fa.z, fb.x, fb.z}) {
    float ra = fa.half.x * std::abs(glm::dot(fa.x, axis)) + fa.half.y * std::abs(glm::dot(fa.z, axis));
    float rb = fb.half.x * std::abs(glm::dot(fb.x, axis)) + fb.half.y * std::abs(glm::dot(fb.z, axis));
    float along = glm::dot(d, axis);
    float overlap = ra + rb - std::abs(along);
    if (overlap <= 0) return Vec3(0);
    if (overlap < least) {
      least = overlap;
      out = axis * (along < 0 ? -1.0f : 1.0f);
    }
  }
  return Vec3(out.x, 0, out.y) * (least + margin);
}

void CarAI::EndRam(GameObject* rammer) {
  // The ram's impact sinks the rammer into the stopped car; left so, the two would stand inside each
  // other through the celebration, with the chase car's marker over both.
  if (vz::Transform* pointer = transform()->Find("Pointer")) pointer->gameObject()->SetActive(false);
  auto* body = rammer->GetComponentInParent<vz::Rigidbody>();
  GameObject* car = body ? body->gameObject() : rammer;
  if (body) {
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
  }
  auto* theirs = car->GetComponent<vz::BoxCollider>();
  if (!box || !theirs) return;
  Vec3 push = PushOut(*box, *theirs, 0.05f);
  if (push != Vec3(0)) car->transform()->SetPosition(car->transform()->position() + push);
}

void CarAI::OnCollisionEnter(const vz::Collision& c) {
  GameObject* other = c.gameObject;
  if (!other) return;
  if (other->CompareTag("Bullet")) {
    Shot();
    return;
  }
  if (chaser && other->CompareTag("Vehicle")) {
    Stop();
    EndRam(other);
    if (MissionEvents* q = Quest())
      if (auto* events = q->Controller()->GetComponent<PlayerTriggerEvents>()) events->verifyVehicle(gameObject());
    RemoveMark();
  }
}

void CarAI::OnTriggerEnter(vz::Collider& collider) {
  GameObject* other = vz::kits::ObjectOf(collider);
  if (!other) return;
  // The game's shots are trigger zones: a shot entering the car counts as its hit.
  if (other->CompareTag("Bullet")) {
    Shot();
    return;
  }
  // The car itself and its children are left out, or a tagged part of its own could stop it.
  if (chaser && (other->CompareTag("Player") || other->CompareTag("Vehicle")) && other != gameObject() &&
      !other->transform()->IsChildOf(transform())) {
    Stop();
    return;
  }
  if (other->name == "SuccessDestination") {
    if (MissionEvents* q = Quest()) {
      // Switched off before the report, so that the zone does not count twice; without a mission
      // flow it stays on.
      other->SetActive(false);
      vz::Log("success");
      if (auto* events = q->Controller()->GetComponent<PlayerTriggerEvents>()) events->onCollision("Car", other);
    }
    return;
  }
  if (other->name == "DeadPoint") {
    other->SetActive(false);
    gameObject()->SetActive(false);
    RemoveMark();
    if (MissionEvents* q = Quest()) q->MissionFailed();
  }
}

void CarAI::OnTriggerExit(vz::Collider& collider) {
  GameObject* other = vz::kits::ObjectOf(collider);
  if (!other || !other->CompareTag("Player")) return;
  if (GetComponent<vz::CarControllerC>() && !taken) Resume();
}

VZ_REFLECT(CarAI) {
  VZ_FIELD(buttons);
  VZ_FIELD(spline);
  VZ_FIELD(target);
  VZ_FIELD(rotateSpeed);
  VZ_FIELD(movementSpeed);
  VZ_FIELD(maxVelocity);
  VZ_FIELD(points);
  VZ_FIELD(currentIndx);
  VZ_FIELD(wheelColliders);
  VZ_FIELD(box);
  VZ_FIELD(isRide);
  VZ_FIELD(taken);
  VZ_FIELD(chaser);
  VZ_FIELD(floorHeight);
  VZ_FIELD(worldExtent);
  t.Op("Stop", &CarAI::Stop);
  t.Op("Resume", &CarAI::Resume);
}
