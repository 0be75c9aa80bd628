// The car's detector zone.
#include "game/vehicles/StopOnDetect.h"

#include "engine/kits/KitPhysics.h"
#include "engine/reflect/Reflect.h"
#include "game/vehicles/CarAI.h"

// Looks for the car from the zone's parent upwards, then stops or resumes it as the player's
// collider enters or leaves. The car and its `taken` flag are read afresh on each event.
CarAI* StopOnDetect::Car() const {
  vz::Transform* parent = transform()->parent();
  return parent ? parent->gameObject()->GetComponentInParent<CarAI>() : nullptr;
}

void StopOnDetect::Start() {
  if (CarAI* car = Car(); car && car->taken) gameObject()->SetActive(false);
}

void StopOnDetect::OnTriggerEnter(vz::Collider& other) {
  vz::GameObject* o = vz::kits::ObjectOf(other);
  if (!o || !o->CompareTag("Player")) return;
  if (CarAI* car = Car(); car && !car->taken) car->Stop();
}

void StopOnDetect::OnTriggerExit(vz::Collider& other) {
  vz::GameObject* o = vz::kits::ObjectOf(other);
  if (!o || !o->CompareTag("Player")) return;
  // The hero may have taken the car since entering the zone, and its brain must not be resumed
  // then.
  if (CarAI* car = Car(); car && !car->taken) car->Resume();
}

VZ_REFLECT(StopOnDetect) {}
