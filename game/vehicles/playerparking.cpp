// The flying form's attack and its car-to-robot change.
#include "game/vehicles/playerparking.h"

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/vehicles/PlayerControllers.h"

// Runs two timed sequences on one object: a button press starts the attack, and a call to the
// registered operation starts the model swap. While use1 is set, presses are ignored, and both
// sequences clear it when they finish.
void playerparking::Update() {
  if (!vz::Input::GetButtonDown("Fire5") || use1) return;
  auto* pc = GetComponent<PlayerControllers>();
  if (!pc || !pc->allowFire) return;
  StartCoroutine(Attack(), "Attack");
}

vz::Coroutine playerparking::Attack() {
  if (animController) animController->SetBool("attack", true);
  // Set before the wait, so a press during the next 1.5 s returns early in Update.
  use1 = true;
  co_await vz::Wait{1.5f};
  if (animController) animController->SetBool("attack", false);
  use1 = false;
}

void playerparking::switchrobo() { StartCoroutine(Change(), "Change"); }

vz::Coroutine playerparking::Change() {
  // Holds the body still while the effect plays; the constraints come off after the models have
  // swapped.
  if (auto* rb = GetComponent<vz::Rigidbody>()) rb->constraints = vz::RigidbodyConstraints::FreezeAll;
  if (particlers && target) vz::Instantiate(particlers.get(), target->position(), target->rotation());
  co_await vz::Wait{1.5f};
  if (car) car->SetActive(false);
  if (robo) robo->SetActive(true);
  if (auto* rb = GetComponent<vz::Rigidbody>()) rb->constraints = vz::RigidbodyConstraints::None;
  use1 = false;
}

VZ_REFLECT(playerparking) {
  VZ_FIELD(car);
  VZ_FIELD(robo);
  VZ_FIELD(animController);
  VZ_FIELD(target);
  VZ_FIELD(particlers);
  VZ_FIELD(use1);
  t.Op("switchrobo", &playerparking::switchrobo);
}
