// A panel of clip buttons drawn in the immediate-mode pass: each cross-fades the object's legacy
// animation to its clip.
#pragma once
#include "engine/core/World.h"

class Play_animations : public vz::Component {
 public:
  void OnGUI() override;
};
