// StickmanRenderer: joints by name, then limbs, joint balls and the head.
#include "engine/render/StickmanRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace vz {

namespace {
Transform* FindDescendant(Transform* t, std::string_view name) {
  for (Transform* c : t->children()) {
    if (c->gameObject()->name == name) return c;
    if (Transform* d = FindDescendant(c, name)) return d;
  }
  return nullptr;
}
}  // namespace

void StickmanRenderer::FindJoints() {
  using namespace gfx::stickman;
  searched_ = true;
  std::string missing;
  for (int i = 0; i < kJointCount; ++i) {
    Transform* t = size_t(i) < joints.size() ? joints[size_t(i)].get() : nullptr;
    if (!t) t = FindDescendant(transform(), JointName(i));
    found_[i] = t;
    if (!t) missing += std::string(missing.empty() ? "" : ", ") + JointName(i);
  }
  if (!missing.empty())
    LogWarning("StickmanRenderer on ", transform()->Path(), ": no joint ", missing, "; those limbs are not drawn");
}

int StickmanRenderer::foundJoints() const {
  int n = 0;
  for (const auto& r : found_) n += bool(r);
  return n;
}

void StickmanRenderer::Draw(gfx::RenderSystem& system) {
  using namespace gfx::stickman;
  if (!searched_) FindJoints();
  gfx::Renderer& r = system.renderer();
  int l = gameObject()->layer;
  uint32_t layer = l >= 0 && l < 32 ? (1u << l) : 1u;
  gfx::MaterialId mat = system.palette().character;
  Vec3 p[kJointCount];
  bool ok[kJointCount];
  for (int i = 0; i < kJointCount; ++i) {
    Transform* t = found_[i].get();
    ok[i] = t && t->gameObject()->activeInHierarchy();
    if (ok[i]) p[i] = t->position();
  }
  for (const Limb& limb : kLimbs)
    if (ok[limb.from] && ok[limb.to]) r.SubmitLimb(p[limb.from], p[limb.to], limbRadius, mat, color, layer, false);
  for (int i = 0; i < kJointCount; ++i)
    if (ok[i] && i != Head) r.SubmitSphere(p[i], limbRadius, mat, color, layer, false);  // limbs shadow them
  if (ok[Head]) {
    Vec3 up = ok[Neck] ? Normalized(p[Head] - p[Neck]) : Vec3(0);
    if (SqrMagnitude(up) < 0.5f) up = found_[Head]->up();
    r.SubmitSphere(p[Head] + up * (headRadius * 0.75f), headRadius, mat, color, layer);
  }
}

VZ_REFLECT_NAMED(StickmanRenderer, "StickmanRenderer") {
  VZ_FIELD(color);
  VZ_FIELD(limbRadius);
  VZ_FIELD(headRadius);
  VZ_FIELD(joints);
  t.Op("FindJoints", &StickmanRenderer::FindJoints);
}

}  // namespace vz
