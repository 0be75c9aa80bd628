// The by-name links to the loadout and the gadget powers, each declared once (see game/base/Link.h).
//
// Not in the build yet: the link test lists them as expected-missing until they land here.
#pragma once
#include "game/base/Link.h"

namespace powerlinks {

// The loadout choice: class-wide picks of the loadout screen.
inline const glink::Static<bool> ChangeGadgets_glasssss{"ChangeGadgets", "glasssss"};
inline const glink::Static<int> ChangeGadgets_WeaponCount{"ChangeGadgets", "WeaponCount"};
inline const glink::Static<int> ChangeGadgets_HeadCount{"ChangeGadgets", "HeadCount"};
inline const glink::Static<int> ChangeGadgets_ClothsCount{"ChangeGadgets", "ClothsCount"};
// The furious attack power.
inline const glink::Type FuriousAttack{"FuriousAttack"};
inline const glink::Op FuriousAttack_showTargets{"FuriousAttack", "showTargets"};

}  // namespace powerlinks
