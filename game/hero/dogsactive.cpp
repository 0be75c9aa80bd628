// The active hero holder on the game manager.
#include "game/hero/dogsactive.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kits/PlayerAnimationC.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "game/hero/AttackTriggerC.h"
#include "game/hero/HeroOutfit.h"
#include "game/hero/PlayerInputControllerC.h"
#include "game/powers/PowerLinks.h"

// Dresses the hero from saved choices at scene start and later switches its joysticks on and off.
// Start hides every model, head item and weapon first, so only the pieces picked by the loadout
// and the stored "PlayerCounter" are shown, then points the hero's attack, input and animation
// components at MainModel. The joystick operations all go through ShowJoystick: enableComponents
// and disableComponents touch only joysticks, while HaltJoystick and FreeJoystick switch joys as
// well.
void dogsactive::Start() {
  vz::Time::timeScale = 1;
  herooutfit::HideAll(models);
  herooutfit::HideAll(HeadObjects);
  herooutfit::HideAll(Weapons);
  int weapon = herooutfit::LoadoutChoice(powerlinks::ChangeGadgets_WeaponCount);
  vz::Log("Weapon : ", weapon);
  herooutfit::ShowOne(HeadObjects, herooutfit::LoadoutChoice(powerlinks::ChangeGadgets_HeadCount), "head item");
  herooutfit::ShowOne(Weapons, weapon, "gadget");
  ct = vz::PrefStore::GetInt("PlayerCounter", 0);
  // Only 0 to 2 selects a model: a stored 3 stays in ct, but no model is shown for it.
  if (ct >= 0 && ct <= 2) herooutfit::ShowOne(models, ct, "character model");
  vz::GameObject* hero = germanshepherds.get();
  // The outfit is already shown by now, so a missing hero skips only the component wiring below.
  if (!hero) {
    vz::LogOnce("dogsactive.noHero", "dogsactive: no hero object assigned");
    return;
  }
  if (auto* a = hero->GetComponent<AttackTriggerC>()) a->mainModel = MainModel;
  if (auto* p = hero->GetComponent<PlayerInputControllerC>()) p->mainModel = MainModel;
  // Without a MainModel, or one with no Animator, the animation component keeps the animator it
  // already had.
  if (auto* anim = hero->GetComponent<vz::PlayerAnimationC>())
    if (MainModel)
      if (auto* sm = MainModel->GetComponent<vz::Animator>()) anim->animator = sm;
}

void dogsactive::ShowJoystick(vz::GameObject* joystick, bool on) {
  // An unassigned joystick is skipped, so callers pass their references unchecked.
  if (!joystick) return;
  // The knob is a picture of its own: it hides with the base. The stick also lets go of the axes,
  // so a hidden joystick cannot keep the hero walking.
  for (auto* img : joystick->GetComponentsInChildren<vz::ui::Image>(true)) img->SetEnabled(on);
  for (auto* j : joystick->GetComponentsInChildren<vz::ui::Joystick>(true)) j->SetEnabled(on);
}

void dogsactive::enableComponents() { ShowJoystick(joysticks.get(), true); }

vz::Coroutine dogsactive::disableComponents() {
  // The stick stays live until this wait ends; the run state is cleared only after the stick has
  // been disabled.
  co_await vz::Wait{0.5f};
  ShowJoystick(joysticks.get(), false);
  if (germanshepherds)
    if (auto* anim = germanshepherds->GetComponent<vz::PlayerAnimationC>()) anim->SetRun(false);
}

void dogsactive::HaltJoystick() {
  ShowJoystick(joys.get(), false);
  ShowJoystick(joysticks.get(), false);
}

void dogsactive::FreeJoystick() {
  ShowJoystick(joys.get(), true);
  ShowJoystick(joysticks.get(), true);
}

VZ_REFLECT(dogsactive) {
  VZ_FIELD(joys);
  VZ_FIELD(germanshepherds);
  VZ_FIELD(MainModel);
  VZ_FIELD(models);
  VZ_FIELD(joysticks);
  VZ_FIELD(cams);
  VZ_FIELD(HeadObjects);
  VZ_FIELD(Weapons);
  VZ_FIELD(ct);
  t.Op("getActivePlayer", &dogsactive::getActivePlayer);
  t.Op("getActiveModel", &dogsactive::getActiveModel);
  t.Op("getActiveJoystick", &dogsactive::getActiveJoystick);
  t.Op("getActiveCamera", &dogsactive::getActiveCamera);
  t.Op("enableComponents", &dogsactive::enableComponents);
  t.Op("disableComponents", &dogsactive::disableComponents);
  t.Op("HaltJoystick", &dogsactive::HaltJoystick);
  t.Op("FreeJoystick", &dogsactive::FreeJoystick);
}
