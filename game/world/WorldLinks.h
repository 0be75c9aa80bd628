// The by-name links to the world's components, each declared once (see game/base/Link.h).
#pragma once
#include "game/base/Link.h"

namespace worldlinks {

inline const glink::Type DayNight{"DayNight"};
inline const glink::Op DayNight_startNight{"DayNight", "startNight"};
inline const glink::Op DayNight_startDay{"DayNight", "startDay"};

}  // namespace worldlinks
