// Transform: position, rotation and scale of an object, its parent and ordered children.
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vz {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  // Local (relative to the parent).
  const Vec3& localPosition() const { return localPos_; }
  const Quat& localRotation() const { return localRot_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRot_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  // World.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  void SetForward(const Vec3& f) { SetRotation(LookRotation(f)); }

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  Vec3 TransformVector(const Vec3& v) const;

  void Translate(const Vec3& d, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
  void LookAt(const Transform& target, const Vec3& worldUp = Vec3(0, 1, 0)) { LookAt(target.position(), worldUp); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform* root() const;
  // Keeps the world pose by default, as a drag in an editor would.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int i) const { return (i >= 0 && i < childCount()) ? children_[size_t(i)] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // Finds a descendant by a path of child names ("Panel/OK"), inactive ones too.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* p) const;
  // "Root/Child/Grandchild".
  std::string Path() const;

  // Bumped on every change of this transform or an ancestor (renderers and physics sync on it).
  uint64_t version() const;

 private:
  friend class GameObject;
  friend class World;
  void MarkDirty();
  void UpdateWorld() const;
  void DetachFromParent();

  // What a pose write touches first, together in one cache line: an animated crowd writes tens of
  // thousands of joints a second.
  Vec3 localPos_{0, 0, 0};
  Quat localRot_{1, 0, 0, 0};
  mutable bool dirty_ = true;
  mutable uint64_t version_ = 0;
  std::vector<Transform*> children_;
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  mutable Mat4 world_{1.0f};
  mutable Quat worldRot_{1, 0, 0, 0};
  uint64_t localVersion_ = 0;
};

}  // namespace vz
