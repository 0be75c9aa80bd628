// The by-name links to the front end's components, each declared once (see game/base/Link.h).
#pragma once
#include "game/base/Link.h"

namespace frontendlinks {

inline const glink::Type RateUsStarManager{"RateUsStarManager"};
// The rate-us panel's star animation (a sequence the panel owns).
inline const glink::Op RateUsStarManager_test{"RateUsStarManager", "test"};

}  // namespace frontendlinks
