// Shared launch and hit set-up of the gadget moves.
#include "game/powers/PowerShot.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "game/hero/AttackTriggerC.h"
#include "game/hero/BulletStatusC.h"
#include "game/hero/StatusC.h"

namespace powershot {

// Stateless helpers through which the gadget moves read the hero and fire. A move takes its launch
// point, animator and attack values from here, checks SpecialPressed in its Update and passes the
// values to Fire, which writes them into the new shot.
Attack HeroAttack(const vz::GameObject* hero) {
  Attack a;
  if (!hero) return a;
  if (auto* s = hero->GetComponent<StatusC>()) {
    a.str = s->addAtk;
    a.matk = s->addMatk;
  }
  return a;
}

vz::Transform* LaunchPoint(vz::GameObject* hero) {
  if (!hero) return nullptr;
  if (auto* atk = hero->GetComponent<AttackTriggerC>(); atk && atk->attackPoint) return atk->attackPoint.get();
  return hero->transform();
}

vz::Animator* HeroAnimator(vz::GameObject* hero) {
  if (!hero) return nullptr;
  // A model without an animator falls through to the search below the hero.
  if (auto* atk = hero->GetComponent<AttackTriggerC>(); atk && atk->mainModel)
    if (auto* a = atk->mainModel->GetComponentInChildren<vz::Animator>(true)) return a;
  return hero->GetComponentInChildren<vz::Animator>(true);
}

vz::GameObject* Fire(const vz::GameObject* prefab, const vz::Transform* at, int str, int matk, vz::GameObject* hero) {
  if (!prefab || !at) return nullptr;
  vz::GameObject* shot = vz::Instantiate(prefab, at->position(), at->rotation(), nullptr);
  // A template without BulletStatusC is still launched and returned, but carries no attack values.
  if (shot)
    if (auto* b = shot->GetComponent<BulletStatusC>()) b->Setting(str, matk, "Player", hero);
  return shot;
}

// The button counts in every frame it is held, the key only in the frame it goes down. Callers
// therefore need their own limit, such as allowShoot or a fire rate.
bool SpecialPressed(bool heldButton, const char* keyName) {
  return (heldButton && vz::Input::GetButton("Special")) || vz::Input::GetKeyDown(std::string_view(keyName));
}

}  // namespace powershot
