// The web shot.
#include "game/powers/SpiderPower.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/powers/PowerShot.h"

// Fires a web whenever the special input is down and the fire interval has passed. OnEnable finds
// the launch point and animator once, and Update passes them with this component's timer to Shoot,
// which does the firing.
void SpiderPower::OnEnable() {
  if (started_) return;
  started_ = true;
  attackPoint = powershot::LaunchPoint(gameObject());
  powershot::Attack a = powershot::HeroAttack(gameObject());
  str = a.str;
  matk = a.matk;
  if (!anim) anim = powershot::HeroAnimator(gameObject());
}

// Works only on what it is given: the timer, attack values and last shot are references, so they
// stay with the caller between shots.
bool SpiderPower::Shoot(vz::Component& self, const vz::GameObject* prefab, const vz::Asset<vz::AudioClip>& sound,
                        vz::Animator* anim, vz::Transform* at, float rate, float& next, int& str, int& matk,
                        vz::Ref<vz::GameObject>& last) {
  // With a rate of 0.5, a shot at time 10 sets next to 10.5; a call at exactly 10.5 is still
  // refused.
  if (vz::Time::time <= next) return false;
  next = vz::Time::time + rate;
  // Read again for each shot, so a change in the hero's status counts at once.
  powershot::Attack a = powershot::HeroAttack(self.gameObject());
  str = a.str;
  matk = a.matk;
  last = powershot::Fire(prefab, at, str, matk, self.gameObject());
  if (sound)
    if (auto* audio = self.GetComponent<vz::AudioSource>()) audio->PlayOneShot(sound, 1.0f);
  if (anim) anim->Play("S_pointing_A");
  return true;
}

void SpiderPower::Update() {
  if (!powershot::SpecialPressed(true, "J")) return;
  Shoot(*this, webPrefab.get(), webSound, anim.get(), attackPoint.get(), fireRate, nextFire, str, matk, bulletShootout);
}

VZ_REFLECT(SpiderPower) {
  VZ_FIELD(webPrefab);
  VZ_FIELD(webSound);
  VZ_FIELD(anim);
  VZ_FIELD(attackPoint);
  VZ_FIELD(fireRate);
  VZ_FIELD(nextFire);
  VZ_FIELD(str);
  VZ_FIELD(matk);
  VZ_FIELD(bulletShootout);
}
