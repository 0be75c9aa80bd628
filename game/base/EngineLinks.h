// The by-name links to the engine's kit components, which the game may not declare beside them.
#pragma once
#include "game/base/Link.h"

namespace enginelinks {

inline const glink::Type AIfriendC{"AIfriendC"};
inline const glink::Field<bool> AIfriendC_allowFollowing{"AIfriendC", "allowFollowing"};
inline const glink::Op AIfriendC_FollowMaster{"AIfriendC", "FollowMaster", vz::ArgKind::Object};
inline const glink::Type Animator{"Animator"};
inline const glink::Op Animator_Play{"Animator", "Play", vz::ArgKind::String};
// Every minimap marker: the marker item removes itself, the markers and the map follow a target.
inline const glink::Op MinimapItem_DestroyItem{"MinimapItem", "DestroyItem", vz::ArgKind::Bool};
inline const glink::ObjectField MinimapTarget{{"MinimapItem", "Minimap"}, "target"};

}  // namespace enginelinks
