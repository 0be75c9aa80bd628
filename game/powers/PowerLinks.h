// The by-name links to the loadout and the gadget powers, each declared once (see game/base/Link.h).
//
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
// The gadgets' power moves on the hero, switched on by the loadout choice.
inline const glink::Type ThorPower{"ThorPower"};
inline const glink::Type SheildThrowPower{"SheildThrowPower"};
inline const glink::Type SpiderPower{"SpiderPower"};
inline const glink::Type swordattck{"swordattck"};

}  // namespace powerlinks
