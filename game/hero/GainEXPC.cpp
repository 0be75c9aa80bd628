// Gives the hero experience once, when its object starts.
#include "game/hero/GainEXPC.h"

#include "engine/reflect/Reflect.h"
#include "game/hero/StatusC.h"

void GainEXPC::Start() {
  if (!player) player = vz::GameObject::FindWithTag("Player");
  if (!player) return;
  if (StatusC* s = player->GetComponent<StatusC>()) s->gainEXP(expGain);
}

VZ_REFLECT(GainEXPC) {
  VZ_FIELD(expGain);
  VZ_FIELD(player);
}
