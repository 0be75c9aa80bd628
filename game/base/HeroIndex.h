// The active hero's index into the per-hero lists: the HUD's class-wide `gameplay.count`, readable below the HUD.
#pragma once

namespace heroindex {

// 0 at program start and at each start of the gameplay scene (gameplay registers its reset).
inline int active = 0;

}  // namespace heroindex
