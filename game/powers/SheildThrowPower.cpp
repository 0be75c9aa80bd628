// The shield throw: a 1-second wind-up, the shield flies, 0.7 s later it is back in the hand.
#include "game/powers/SheildThrowPower.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Reflect.h"
#include "game/hero/dogsactive.h"
#include "game/base/Manager.h"
#include "game/powers/ItemManager.h"
#include "game/powers/PlayerAbilities.h"
#include "game/powers/PowerShot.h"

// Throws the shield as a timed sequence guarded by allowShoot. OnEnable gathers the launch point,
// animator and hand shield once; Update starts Throw on a press, and Throw fires the projectile
// while the hand shield is hidden. OnDisable puts the joystick, shield and flag back if the move
// is switched off halfway.
void SheildThrowPower::OnEnable() {
  if (started_) return;
  started_ = true;
  attackPoint = powershot::LaunchPoint(gameObject());
  powershot::Attack a = powershot::HeroAttack(gameObject());
  str = a.str;
  matk = a.matk;
  anim = powershot::HeroAnimator(gameObject());
  // A playerAbility that is already set skips this lookup for both scripts; dogsActiveScript is
  // then searched for in the scene below.
  if (auto* m = GetComponent<Manager>(); m && !playerAbility)
    if (vz::GameObject* gm = m->GameManagerObject()) {
      playerAbility = gm->GetComponent<PlayerAbilities>();
      dogsActiveScript = gm->GetComponent<dogsactive>();
    }
  if (!playerAbility) playerAbility = GetComponent<PlayerAbilities>();
  if (!dogsActiveScript) dogsActiveScript = vz::FindObjectOfType<dogsactive>();
  if (playerAbility && !playerAbility->playerItems.empty() && playerAbility->playerItems[0])
    currentShield = playerAbility->playerItems[0]->shield;
}

void SheildThrowPower::Update() {
  if (!allowShoot || !powershot::SpecialPressed(true, "J")) return;
  // Cleared before the coroutine starts, since a held button reads as pressed in the next frame
  // too and would start a second throw.
  allowShoot = false;
  StartCoroutine(Throw(), "Throw");
}

void SheildThrowPower::OnDisable() {
  // A true flag means no throw is running, so there is nothing to undo.
  if (allowShoot) return;
  StopCoroutine("Throw");
  allowShoot = true;
  Joystick(true);
  if (currentShield) currentShield->SetActive(true);
}

void SheildThrowPower::Joystick(bool on) {
  if (!dogsActiveScript) return;
  if (on) dogsActiveScript->FreeJoystick();
  else dogsActiveScript->HaltJoystick();
}

// From the press, the shield leaves at 1.0 s and is back in the hand at 1.7 s, when the next throw
// is allowed. The return is purely timed and does not wait for the projectile to hit or land.
vz::Coroutine SheildThrowPower::Throw() {
  if (anim) anim->Play("GiantGrabThrow2");
  auto* audio = GetComponent<vz::AudioSource>();
  if (audio && shieldSound) audio->PlayOneShot(shieldSound, 0.7f);
  Joystick(false);
  co_await vz::Wait{kWindUp};
  // Hidden just before the projectile appears, so the shield is not seen in two places.
  if (currentShield) currentShield->SetActive(false);
  // The values at the throw, so a level gained since the move was switched on counts.
  powershot::Attack a = powershot::HeroAttack(gameObject());
  str = a.str;
  matk = a.matk;
  bulletShootout = powershot::Fire(shieldPrefab.get(), attackPoint.get(), str, matk, gameObject());
  if (audio && shieldSound) audio->PlayOneShot(shieldSound, 1.0f);
  co_await vz::Wait{kRecover};
  allowShoot = true;
  Joystick(true);
  if (currentShield) currentShield->SetActive(true);
}

VZ_REFLECT(SheildThrowPower) {
  VZ_FIELD(playerAbility);
  VZ_FIELD(shieldPrefab);
  VZ_FIELD(shieldSound);
  VZ_FIELD(currentShield);
  VZ_FIELD(allowShoot);
  VZ_FIELD(dogsActiveScript);
  VZ_FIELD(anim);
  VZ_FIELD(attackPoint);
  VZ_FIELD(str);
  VZ_FIELD(matk);
  VZ_FIELD(bulletShootout);
}
