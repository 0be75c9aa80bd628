// The sword: the special button renamed to "Fire1", and the projectile.
#include "game/powers/swordattck.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/TouchButton.h"
#include "game/powers/ChangeGadgets.h"
#include "game/powers/PowerShot.h"
#include "game/powers/SpiderPower.h"

// The first enable gathers the launch point, the hero's attack numbers and, unless one was
// assigned, the animator; later enables return at once and keep them. Update passes them to the
// shot shared with SpiderPower, handing over nextFire by reference so that each component keeps
// its own interval.
void swordattck::OnEnable() {
  if (started_) return;
  started_ = true;
  attackPoint = powershot::LaunchPoint(gameObject());
  powershot::Attack a = powershot::HeroAttack(gameObject());
  str = a.str;
  matk = a.matk;
  if (!anim) anim = powershot::HeroAnimator(gameObject());
}

void swordattck::Update() {
  // Done before the key test, so the renaming does not wait for a press.
  if (ChangeGadgets::swordcheck && specialbutton)
    if (auto* b = specialbutton->GetComponent<vz::ui::TouchButton>(); b && b->buttonName != "Fire1") b->buttonName = "Fire1";
  if (!powershot::SpecialPressed(true, "J")) return;
  SpiderPower::Shoot(*this, webPrefab.get(), webSound, anim.get(), attackPoint.get(), fireRate, nextFire, str, matk,
                     bulletShootout);
}

VZ_REFLECT(swordattck) {
  VZ_FIELD(specialbutton);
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
