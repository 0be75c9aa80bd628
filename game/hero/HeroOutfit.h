// Dressing a model from lists of parts: one entry of a list shown, the rest hidden.
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "game/base/Link.h"

namespace herooutfit {

// Deactivates every entry of the list.
void HideAll(const std::vector<vz::Ref<vz::GameObject>>& list);
// Activates list[index]; an index outside the list (or a missing entry) shows nothing and logs once
// under `what`, so a stored choice from another build cannot crash the scene.
void ShowOne(const std::vector<vz::Ref<vz::GameObject>>& list, int index, std::string_view what);
// The loadout choice of this process (ChangeGadgets' class-wide field), 0 when that type is not built.
int LoadoutChoice(const glink::Static<int>& choice);

}  // namespace herooutfit
