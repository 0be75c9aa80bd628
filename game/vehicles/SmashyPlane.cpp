// A breakable plane.
#include "game/vehicles/SmashyPlane.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/vehicles/CDestroy.h"

// Breaks the plane apart by turning its parts into separate heavy bodies. Every break goes through
// `Smash`, while the wing methods also record a flag that `smashMiddle` reads to skip wings
// already gone.
void SmashyPlane::Smash(vz::GameObject* part) {
  if (!part) return;
  // The rigid body doubles as the mark of a broken part, so a second call adds no further body or
  // `CDestroy`.
  if (!part->GetComponent<vz::Rigidbody>()) {
    part->AddComponent<vz::Rigidbody>()->mass = 10000;
    part->AddComponent<CDestroy>();
  }
  if (auto* c = part->GetComponent<vz::Collider>()) c->SetEnabled(true);
  for (int i = 0; i < part->transform()->childCount(); ++i) part->transform()->GetChild(i)->gameObject()->SetActive(false);
}

void SmashyPlane::Update() {
  // True on every frame the key is held, so `smashMiddle` has to bear being repeated.
  if (vz::Input::GetKey("K")) smashMiddle();
}

void SmashyPlane::smashLeftWing() {
  leftWingSmashed = true;
  Smash(leftWing.get());
}

void SmashyPlane::smashRightWing() {
  rightWingSmashed = true;
  Smash(rightWing.get());
}

void SmashyPlane::smashMiddle() {
  if (!leftWingSmashed) smashLeftWing();
  if (!rightWingSmashed) smashRightWing();
  Smash(body.get());
}

VZ_REFLECT(SmashyPlane) {
  VZ_FIELD(leftWing);
  VZ_FIELD(rightWing);
  VZ_FIELD(body);
  VZ_FIELD(leftWingSmashed);
  VZ_FIELD(rightWingSmashed);
  t.Op("smashLeftWing", &SmashyPlane::smashLeftWing);
  t.Op("smashRightWing", &SmashyPlane::smashRightWing);
  t.Op("smashMiddle", &SmashyPlane::smashMiddle);
}
