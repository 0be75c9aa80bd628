// The robot model's attack.
#include "game/vehicles/roboscript.h"

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

// Start replaces whatever anim held with this object's own Animator, and the sequences started
// from Update raise and lower its attack flag.
void roboscript::Start() { anim = GetComponent<vz::Animator>(); }

void roboscript::Update() {
  if (vz::Input::GetButton("Fire2")) StartCoroutine(Attack(), "Attack");
}

vz::Coroutine roboscript::Attack() {
  if (anim) anim->SetBool("attack", true);
  co_await vz::Wait{3.5f};
  if (anim) anim->SetBool("attack", false);
}

VZ_REFLECT(roboscript) { VZ_FIELD(anim); }
