// A death model holding one model per playable character: shows the active hero's.
#include "game/hero/PlayerDeathModel.h"

#include "engine/reflect/Reflect.h"
#include "game/hero/HeroOutfit.h"
#include "game/base/HeroIndex.h"

void PlayerDeathModel::Start() {
  herooutfit::HideAll(models);
  herooutfit::ShowOne(models, heroindex::active, "character model");
}

VZ_REFLECT(PlayerDeathModel) { VZ_FIELD(models); }
