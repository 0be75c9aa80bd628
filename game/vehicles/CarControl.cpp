// The game's side of a drivable car: ramming, delivering and parking.
#include "game/vehicles/CarControl.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/kits/CarControllerC.h"
#include "engine/kits/KitPhysics.h"
#include "engine/kits/MinimapItem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/base/Manager.h"
#include "game/base/MissionEvents.h"
#include "game/vehicles/PlayerTriggerEvents.h"
#include "game/vehicles/Tranformation.h"

// Keeps a short history of the car's speed, one value each physics step, and uses it when a
// contact comes to decide whether the blow was a ram. Start finds the game manager and the mission
// flow on it, which the zone triggers report to; with either missing, its part of the report is
// skipped. Both kinds of zone end with the body frozen.
void CarControl::Start() {
  if (auto* m = GetComponent<Manager>()) gameManager = m->GameManagerObject();
  if (MissionEvents* e = MissionEvents::On(gameManager.get())) gm = e->Controller();
}

bool CarControl::Ram(vz::GameObject* other, float carSpeed) {
  if (!other || !(other->CompareTag("Dummy") || other->CompareTag("Enemy"))) return false;
  // Exactly 30 is not a ram.
  if (!(carSpeed > kRamSpeed)) return false;
  vz::Vec3 d = other->transform()->position() - transform()->position();
  // With both at the same spot there is no direction to normalise, so the car's forward is used.
  vz::Vec3 dir = glm::length(d) > 1e-5f ? glm::normalize(d) : transform()->forward();
  other->SendMessage("Flinch", vz::Arg::Vector(dir));
  if (auto* a = GetComponent<vz::AudioSource>(); a && crashSound) a->PlayOneShot(crashSound, 1.0f);
  return true;
}

void CarControl::FixedUpdate() {
  auto* kit = GetComponent<vz::CarControllerC>();
  // A switched-off kit records 0, so a parked car's last speeds are gone after five steps.
  recent_[next_] = kit && kit->enabled() ? kit->speed : 0;
  next_ = (next_ + 1) % kRecentSteps;
}

// With 42, 41, 40, 12 and 3 recorded it gives 42, which still counts as a ram though the car is
// down to 3.
float CarControl::speedAtImpact() const {
  float fastest = 0;
  for (float s : recent_) fastest = std::max(fastest, s);
  return fastest;
}

void CarControl::OnCollisionEnter(const vz::Collision& c) {
  auto* kit = GetComponent<vz::CarControllerC>();
  if (!kit || !c.gameObject) return;
  Ram(c.gameObject, speedAtImpact());
}

void CarControl::LockBody() {
  if (auto* rb = GetComponent<vz::Rigidbody>()) {
    rb->constraints = vz::RigidbodyConstraints::FreezeAll;
    rb->SetVelocity(vz::Vec3(0));
    rb->SetAngularVelocity(vz::Vec3(0));
  }
}

// The wait lets OnTriggerEnter finish its report and getOutOfVehicle before the body is frozen.
vz::Coroutine CarControl::ParkNextFrame() {
  co_await vz::NextFrame{};
  LockBody();
}

void CarControl::OnTriggerEnter(vz::Collider& collider) {
  vz::GameObject* zone = vz::kits::ObjectOf(collider);
  if (!zone) return;
  // Only the car the hero drives delivers or parks.
  auto* kit = GetComponent<vz::CarControllerC>();
  if (!kit || !kit->enabled()) return;
  if (zone->name == "SuccessDestination") {
    // Off first, so that the car cannot deliver twice to the same zone.
    zone->SetActive(false);
    if (gameManager)
      if (auto* events = gameManager->GetComponent<PlayerTriggerEvents>()) events->carOnReachDestination(gameObject());
    if (auto* item = zone->GetComponent<vz::MinimapItem>()) item->DestroyItem(true);
    LockBody();
    return;
  }
  if (zone->CompareTag("Parking")) {
    StartCoroutine(ParkNextFrame(), "Park");
    if (MissionEvents* q = MissionEvents::Of(gm.get())) {
      if (auto* a = q->Controller()->GetComponent<vz::AudioSource>()) a->Play();
      q->Reached(gameObject()->name);
    }
    if (gameManager)
      if (auto* t = gameManager->GetComponent<Tranformation>()) t->getOutOfVehicle();
  }
}

VZ_REFLECT(CarControl) {
  VZ_FIELD(gameManager);
  VZ_FIELD(gm);
  VZ_FIELD(crashSound);
}
