// Skeleton component: binding joint objects by name and writing poses into them.
#include "engine/anim/Skeleton.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace vz {

namespace {
Transform* FindBelow(Transform* t, std::string_view name) {
  for (Transform* c : t->children()) {
    if (c->gameObject()->name == name) return c;
    if (Transform* d = FindBelow(c, name)) return d;
  }
  return nullptr;
}
}  // namespace

void Skeleton::Awake() { Rebind(); }

void Skeleton::Rebind() {
  const anim::Skeleton& r = rig();
  joints_.assign(size_t(r.jointCount()), nullptr);
  bound_ = true;
  int missing = 0;
  for (int j = 0; j < r.jointCount(); ++j) {
    const anim::Joint& jt = r.joint(j);
    Transform* t = FindBelow(transform(), jt.name);
    if (!t && createMissingJoints) {
      Transform* parent = jt.parent < 0 ? transform() : joints_[size_t(jt.parent)].get();
      if (!parent) parent = transform();
      t = GameObject::Create(jt.name, parent)->transform();
    }
    // Every joint starts at the bind pose; poses are written over it from then on.
    if (t) {
      t->SetLocalPosition(jt.offset);
      t->SetLocalRotation(Quat(1, 0, 0, 0));
    }
    if (!t) ++missing;
    joints_[size_t(j)] = t;
  }
  if (missing)
    LogOnce(Str("anim.skeleton.missing.", gameObject()->name), "Skeleton on '", gameObject()->name, "': ", missing,
            " joint objects are missing and will not move");
}

void Skeleton::ApplyPose(const anim::Pose& pose) {
  if (!bound_) Rebind();
  const anim::Skeleton& r = rig();
  bool lost = false;
  for (int j = 0; j < r.jointCount() && size_t(j) < pose.rotations.size(); ++j) {
    Transform* t = joints_[size_t(j)].get();
    if (!t) {
      lost |= joints_[size_t(j)].IsSet();
      continue;
    }
    t->SetLocalPosition(r.LocalPosition(pose, j));
    t->SetLocalRotation(pose.rotations[size_t(j)]);
  }
  // A joint object destroyed by the game: find or make it again next frame.
  if (lost) bound_ = false;
}

Transform* Skeleton::Joint(std::string_view name) const {
  int j = rig().Find(name);
  return j >= 0 && size_t(j) < joints_.size() ? joints_[size_t(j)].get() : nullptr;
}

VZ_REFLECT(Skeleton) {
  VZ_FIELD(createMissingJoints);
  t.Op("Rebind", &Skeleton::Rebind);
}

}  // namespace vz
