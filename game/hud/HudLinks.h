// The by-name links to the HUD's components, each declared once (see game/base/Link.h).
#pragma once
#include "game/base/Link.h"

namespace hudlinks {

inline const glink::Type Tutorials{"Tutorials"};
inline const glink::ObjectField Tutorials_tutorialPanel{"Tutorials", "tutorialPanel"};

}  // namespace hudlinks
