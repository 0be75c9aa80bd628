// The hero's death model: wears the outfit, head item and gadget chosen in the loadout screen.
#include "game/hero/PlayerDeath.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "game/hero/HeroOutfit.h"
#include "game/powers/PowerLinks.h"

// Dresses the model once, at start. The three lists are hidden before anything is shown, so
// entries left active in the scene cannot remain beside the chosen ones.
void PlayerDeath::Start() {
  herooutfit::HideAll(models);
  herooutfit::HideAll(HeadObjects);
  herooutfit::HideAll(Weapons);
  herooutfit::ShowOne(HeadObjects, herooutfit::LoadoutChoice(powerlinks::ChangeGadgets_HeadCount), "head item");
  herooutfit::ShowOne(Weapons, herooutfit::LoadoutChoice(powerlinks::ChangeGadgets_WeaponCount), "gadget");
  // Kept in a local for both the log and the outfit; the PlayerCounter preference is only logged
  // and selects nothing here.
  int cloths = herooutfit::LoadoutChoice(powerlinks::ChangeGadgets_ClothsCount);
  vz::Log("Player type : ", vz::PrefStore::GetInt("PlayerCounter", 0), " outfit : ", cloths);
  herooutfit::ShowOne(models, cloths, "outfit");
}

VZ_REFLECT(PlayerDeath) {
  VZ_FIELD(models);
  VZ_FIELD(HeadObjects);
  VZ_FIELD(Weapons);
}
