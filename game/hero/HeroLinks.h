// The by-name links to the hero's components, each declared once (see game/base/Link.h).
#pragma once
#include "game/base/Link.h"

namespace herolinks {

// Names the hero's components, fields and operations by string, so that other code can reach them
// without including their headers. Each string must match the name under which the type reflects
// the member: rename one there and it has to be renamed here too. The constants are inline, so the
// files that include this header share one object per link.
inline const glink::Type StatusC{"StatusC"};
inline const glink::Op StatusC_Revive{"StatusC", "Revive"};
inline const glink::Field<int> StatusC_health{"StatusC", "health"};
inline const glink::Field<int> StatusC_maxHealth{"StatusC", "maxHealth"};
inline const glink::Type AttackTriggerC{"AttackTriggerC"};
inline const glink::Op AttackTriggerC_Hit{"AttackTriggerC", "Hit"};
inline const glink::Type PlayerInputControllerC{"PlayerInputControllerC"};
inline const glink::Field<int> PlayerInputControllerC_tutorialprogress{"PlayerInputControllerC", "tutorialprogress"};
inline const glink::Field<bool> PlayerInputControllerC_tutorial{"PlayerInputControllerC", "tutorial"};
inline const glink::Field<bool> PlayerInputControllerC_eats{"PlayerInputControllerC", "eats"};
inline const glink::Type dogsactive{"dogsactive"};
inline const glink::ObjectField dogsactive_cams{"dogsactive", "cams"};
inline const glink::ObjectField dogsactive_MainModel{"dogsactive", "MainModel"};
inline const glink::Op dogsactive_disableComponents{"dogsactive", "disableComponents"};
inline const glink::Op dogsactive_enableComponents{"dogsactive", "enableComponents"};
inline const glink::Type NewHealthBarC{"NewHealthBarC"};
// The argument kind mirrors increaseHealth(int). Eating calls it with 40 and heals through StatusC
// instead when the call does not succeed.
inline const glink::Op NewHealthBarC_increaseHealth{"NewHealthBarC", "increaseHealth", vz::ArgKind::Int};
// Hide sets the bar's remaining time to 0, so showing() turns false at once.
inline const glink::Op EnemyHealthBarC_Hide{"EnemyHealthBarC", "Hide"};
inline const glink::Type CatchFireC{"CatchFireC"};
inline const glink::Op CatchFireC_catchFire{"CatchFireC", "catchFire", vz::ArgKind::Object};
// The alternate shooter controls, not in the build yet (the link test lists them as expected-missing).
inline const glink::Type PlayerControllers{"PlayerControllers"};
inline const glink::Field<bool> PlayerControllers_Active{"PlayerControllers", "Active"};

}  // namespace herolinks
