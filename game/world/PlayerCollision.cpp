// Food zone.
#include "game/world/PlayerCollision.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "game/hud/CanvasScript.h"
#include "game/base/MissionEvents.h"

// Turns trigger events from objects tagged "Player" into show and hide calls on the HUD. Start
// looks up only the references that are still unset, so assigned ones are kept. The trigger
// handlers just unwrap the collider's object, so Entered and Left also work when called directly
// with an object.
VZ_REFLECT(PlayerCollision) {
  VZ_FIELD(canvasScript);
  VZ_FIELD(questM);
}

void PlayerCollision::Start() {
  if (!canvasScript) canvasScript = vz::FindObjectOfType<CanvasScript>();
  if (!questM)
    if (MissionEvents* events = MissionEvents::Find()) questM = events->Controller();
}

void PlayerCollision::Entered(vz::GameObject* other) {
  if (!other || !other->CompareTag("Player")) return;
  if (CanvasScript* cs = canvasScript.get()) cs->showEat();
  else vz::LogOnce("PlayerCollision.noCanvas", "PlayerCollision: no CanvasScript in the scene: no eat button");
}

void PlayerCollision::Left(vz::GameObject* other) {
  if (!other || !other->CompareTag("Player")) return;
  // A missing canvas passes silently here, because Entered is where it is logged.
  if (CanvasScript* cs = canvasScript.get()) cs->hideEat();
}

void PlayerCollision::OnTriggerEnter(vz::Collider& other) { Entered(other.gameObject()); }
void PlayerCollision::OnTriggerExit(vz::Collider& other) { Left(other.gameObject()); }
