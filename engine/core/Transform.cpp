// Transform hierarchy and poses.
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace vz {
namespace {
// One counter for all transforms: each one marked takes a fresh number, so a later change has a
// higher version.
uint64_t g_version = 0;
}

void Transform::MarkDirty() {
  ++g_version;
  if (dirty_) {
    version_ = g_version;
    // Descendants of a dirty transform are dirty already.
    return;
  }
  dirty_ = true;
  version_ = g_version;
  for (Transform* c : children_) c->MarkDirty();
}

uint64_t Transform::version() const { return version_; }

// Rebuilds the world pose only when it is asked for. Asking the parent for its matrix first
// refreshes the ancestors up to the nearest clean one, so a clean transform never sits below a
// dirty one; MarkDirty relies on that when it stops early.
void Transform::UpdateWorld() const {
  if (!dirty_) return;
  // Scale applies first, then rotation, then translation: with scale 2, a 90 degree turn about z
  // and position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and (5, 2, 0).
  Mat4 local = glm::translate(Mat4(1.0f), localPos_) * glm::mat4_cast(localRot_) * glm::scale(Mat4(1.0f), localScale_);
  if (parent_) {
    world_ = parent_->localToWorldMatrix() * local;
    // Kept apart from the matrix, whose axes may be scaled or sheared and then no longer give a
    // plain rotation.
    worldRot_ = parent_->rotation() * localRot_;
  } else {
    world_ = local;
    worldRot_ = localRot_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
  // A NaN would spread into the matrices of the whole subtree, and it compares unequal to
  // everything, so the equality test below would not stop it.
  if (!IsFinite(p)) {
    LogOnce("nonfinite-pos", "Refused a non-finite position for ", gameObject()->name);
    return;
  }
  // Most writes in a crowd put back what is there (markers over standing enemies, resting bodies):
  // those must not dirty the subtree.
  if (p == localPos_) return;
  localPos_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
  if (!IsFinite(q)) {
    LogOnce("nonfinite-rot", "Refused a non-finite rotation for ", gameObject()->name);
    return;
  }
  if (q == localRot_) return;  // normalizing again may move it by a rounding step
  Quat n = glm::normalize(q);
  // A different input can normalize to the stored value: (2, 0, 0, 0) becomes (1, 0, 0, 0), and
  // the subtree stays clean.
  if (n == localRot_) return;
  localRot_ = n;
  MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
  if (!IsFinite(s) || s == localScale_) return;
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

Vec3 Transform::position() const {
  // A root's local pose is its world pose, so no matrix has to be rebuilt.
  if (!parent_) return localPos_;
  const Mat4& m = localToWorldMatrix();
  return Vec3(m[3]);
}

Quat Transform::rotation() const {
  if (!parent_) return localRot_;
  UpdateWorld();
  return worldRot_;
}

Vec3 Transform::lossyScale() const {
  const Mat4& m = localToWorldMatrix();
  // The lengths of the matrix's axis columns, so never negative: a local scale of -2 on a root
  // reads as 2.
  return Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
}

void Transform::SetPosition(const Vec3& p) {
  if (!parent_) return SetLocalPosition(p);
  // Into the parent's space: under a parent at x = 10 with scale 2, world x = 14 becomes local x =
  // 2.
  SetLocalPosition(Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1.0f)));
}

void Transform::SetRotation(const Quat& q) {
  if (!parent_) return SetLocalRotation(q);
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(glm::inverse(parent_->rotation()) * q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

// The fourth component 1 lets the translation act on points; TransformVector passes 0 to leave it
// out and keep rotation and scale.
Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1.0f)); }

Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0.0f)); }

// In Self space the offset is rotated but not scaled, so its length is in world units.
void Transform::Translate(const Vec3& d, Space space) { SetPosition(position() + (space == Space::Self ? rotation() * d : d)); }

void Transform::Rotate(const Vec3& euler, Space space) {
  Quat r = QuatFromEuler(euler);
  // Multiplied on the right, the turn is about the object's own axes; on the left, about the
  // world's.
  if (space == Space::Self) SetLocalRotation(localRot_ * r);
  else SetRotation(r * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  Quat r = AngleAxis(degrees, axis);
  if (space == Space::Self) SetLocalRotation(localRot_ * r);
  else SetRotation(r * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat r = AngleAxis(degrees, axis);
  Vec3 p = position();
  // The offset from the pivot is turned, then the object itself by the same rotation: half a turn
  // about y around the origin takes (1, 0, 0) to (-1, 0, 0).
  SetPosition(point + r * (p - point));
  SetRotation(r * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 d = target - position();
  // A target closer than about 1e-6 gives no usable direction, so the rotation stays; the limit is
  // squared.
  if (SqrMagnitude(d) < 1e-12f) return;
  SetRotation(LookRotation(d, worldUp));
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// A transform counts as its own child here, which is how SetParent also refuses to parent an
// object to itself. Null gives false.
bool Transform::IsChildOf(const Transform* p) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == p) return true;
  return false;
}

// Only unlinks, keeping the order of the siblings; SetParent does the dirtying and the world's
// root list.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  if (p && p->IsChildOf(this)) {
    LogError("Cannot parent ", gameObject()->name, " under its own descendant ", p->gameObject()->name);
    return;
  }
  GameObject* go = gameObject();
  if (p && p->gameObject()->isTemplate() != go->isTemplate()) {
    LogError("Cannot parent ", go->name, " across a template and a scene");
    return;
  }
  // Read before unlinking, while the old parent still determines the world pose.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  bool wasRoot = parent_ == nullptr;
  DetachFromParent();
  parent_ = p;
  if (p) p->children_.push_back(this);
  World* w = go->world();
  if (w) {
    // The root list changes only when the object becomes or stops being a root, not when it moves
    // between parents.
    if (wasRoot && p) w->SetRoot(go, false);
    if (!wasRoot && !p) w->SetRoot(go, true);
  }
  if (worldPositionStays) {
    // Cleared so that MarkDirty walks on into the children; on a transform already dirty it would
    // return at once.
    dirty_ = false;
    MarkDirty();
    SetPosition(wp);
    SetRotation(wr);
    if (p) {
      Vec3 ps = p->lossyScale();
      // World scale 4 under a parent of scale 2 becomes local 2. An axis where the parent's scale
      // is 0 keeps the world value, avoiding a division by zero.
      localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    } else {
      localScale_ = ws;
    }
  }
  // Needed in both cases: the local scale was written directly above, and with the local pose kept
  // the new parent still changes the world pose.
  dirty_ = false;
  MarkDirty();
  // Moving under an inactive parent (or out from one) changes activity.
  if (!go->isTemplate() && w) {
    bool parentActive = p ? p->gameObject()->activeInHierarchy() : true;
    std::vector<GameObject*> changed;
    go->UpdateActiveInHierarchy(parentActive, changed);
    for (GameObject* c : changed) {
      if (c->activeInHierarchy()) w->Activate(c);
      else w->Deactivate(c);
    }
  }
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    auto roots = gameObject()->world()->RootObjects();
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == gameObject()) return int(i);
    return 0;
  }
  auto& sib = parent_->children_;
  return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  // Removed first, so the index counts among the other siblings: moving A to 1 in A, B, C gives B,
  // A, C. Out of range indices are clamped to the ends.
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  i = std::clamp(i, 0, int(sib.size()));
  sib.insert(sib.begin() + i, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

// Descends one level per name and takes the first child that matches, without going back to try a
// later one of the same name.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name == part) {
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  // Still at the start only when the path was empty, which finds nothing; a missing name has left
  // cur null.
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

std::string Transform::Path() const {
  std::string p = gameObject()->name;
  for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject()->name + "/" + p;
  return p;
}

}  // namespace vz
