// The by-name links to the sound manager's toggles, each declared once (see game/base/Link.h).
//
// Not in the build yet: the link test lists them as expected-missing until they land here.
#pragma once
#include "game/base/Link.h"

namespace audiolinks {

// The mute toggle's class-wide state.
inline const glink::Static<bool> soundimage_ismute{"soundimage", "ismute"};

}  // namespace audiolinks
