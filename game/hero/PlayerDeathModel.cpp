// A death model holding one model per playable character: shows the active hero's.
#include "game/hero/PlayerDeathModel.h"

#include "engine/reflect/Reflect.h"
#include "game/hero/HeroOutfit.h"
#include "game/hud/gameplay.h"

void PlayerDeathModel::Start() {
  herooutfit::HideAll(models);
  herooutfit::ShowOne(models, gameplay::count, "character model");
}

VZ_REFLECT(PlayerDeathModel) { VZ_FIELD(models); }
