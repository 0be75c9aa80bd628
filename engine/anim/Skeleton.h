// Skeleton: the joint objects of an animated character and the pose written into them each frame.
#pragma once
#include <string_view>
#include <vector>

#include "engine/anim/Rig.h"
#include "engine/core/World.h"

namespace vz {

// Finds the stickman's joint objects ("Hips", "Spine", ... "Foot.R") below its object by name, or makes
// the missing ones (Hips a child of the object, every other joint a child of its parent joint, at the
// bind offsets). Content may make them itself, to hang things on them (a gadget on "Hand.R").
class Skeleton : public Component {
 public:
  bool createMissingJoints = true;

  void Awake() override;
  // Finds or makes the joint objects again (after content changed the hierarchy).
  void Rebind();
  // Writes a pose into the joints' local transforms; the root offset moves "Hips".
  void ApplyPose(const anim::Pose& pose);
  // The joint object of that name, nullptr when it is missing.
  Transform* Joint(std::string_view name) const;
  const anim::Skeleton& rig() const { return anim::Skeleton::Stickman(); }

 private:
  std::vector<Ref<Transform>> joints_;
  bool bound_ = false;
};

}  // namespace vz
