// The hammer strike: press, wind-up, shock wave and effects at 1.4 s, controls back at 2.8 s.
#include "game/powers/ThorPower.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"
#include "game/hero/BulletStatusC.h"
#include "game/powers/PowerShot.h"
#include "game/powers/SimpleExplosion.h"

void ThorPower::Update() {
  if (!allowAttack || !powershot::SpecialPressed(true, "H")) return;
  allowAttack = false;
  if (auto* a = GetComponent<vz::AudioSource>(); a && a->clip) a->PlayDelayed(kThunderDelay);
  StartCoroutine(Strike(), "Strike");
}

void ThorPower::OnDisable() {
  // A strike cut short by a switch-off must not leave the controls off.
  if (!allowAttack) {
    StopCoroutine("Strike");
    if (controls) controls->SetEnabled(true);
    allowAttack = true;
  }
}

vz::Coroutine ThorPower::Strike() {
  if (controls) controls->SetEnabled(false);
  if (!powerAnim.name.empty() && anim) anim->Play(powerAnim.name);
  co_await vz::Wait{kStrikeDelay};
  if (auto* wave = GetComponent<SimpleExplosion>()) {
    wave->launchExplosion();
    if (audio1)
      if (auto* a = GetComponent<vz::AudioSource>()) a->PlayOneShot(audio1, 1.0f);
    vz::Vec3 at = particlePoint ? particlePoint->position() : transform()->position();
    powershot::Attack hit = powershot::HeroAttack(gameObject());
    for (vz::GameObject* fx : {particle.get(), thunderParticle.get()}) {
      if (!fx) continue;
      // The strike's effect objects may carry a damage object of their own (content decides).
      if (vz::GameObject* copy = vz::Instantiate(fx, at, transform()->rotation(), nullptr))
        if (auto* b = copy->GetComponent<BulletStatusC>()) b->Setting(hit.str, hit.matk, "Player", gameObject());
    }
  }
  co_await vz::Wait{kRecover};
  if (controls) controls->SetEnabled(true);
  allowAttack = true;
}

VZ_REFLECT(ThorPower) {
  VZ_FIELD(particlePoint);
  VZ_FIELD(particle);
  VZ_FIELD(thunderParticle);
  VZ_FIELD(powerAnim);
  VZ_FIELD(controls);
  VZ_FIELD(anim);
  VZ_FIELD(audio1);
  VZ_FIELD(allowAttack);
}
