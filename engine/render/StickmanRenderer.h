// StickmanRenderer: draws a stickman's capsule limbs and round head between its skeleton's joint objects.
#pragma once
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/render/Stickman.h"

namespace vz {

class StickmanRenderer : public RenderComponent {
 public:
  Color color{0.06f, 0.06f, 0.07f, 1};  // the hero is black; enemies wear their gang's colour
  float limbRadius = 0.065f;
  float headRadius = 0.16f;
  // The joints in the order of gfx::stickman::Joint; when empty they are found among the object's
  // descendants by name ("Hips", "Spine", ..., "Foot.R").
  std::vector<Ref<Transform>> joints;

  // How many of the seventeen joints were found (after the first draw or FindJoints).
  int foundJoints() const;
  void FindJoints();

  void Draw(gfx::RenderSystem& system) override;
  void OnEnable() override { Track(); }

 private:
  Ref<Transform> found_[gfx::stickman::kJointCount];
  bool searched_ = false;
};

}  // namespace vz
