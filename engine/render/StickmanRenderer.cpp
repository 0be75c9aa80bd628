// StickmanRenderer: joints by name, then limbs, joint balls and the head.
#include "engine/render/StickmanRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace vz {

namespace {
// Resolves a skeleton's joint objects once and then draws the figure from their current positions.
// FindJoints fills found_ from the joints list or by this depth-first search, which skips the
// starting object and returns the first match. Draw runs it on first use and leaves out parts
// whose joints are missing or inactive.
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
  // Set even if joints turn out to be missing, so Draw does not search and warn every frame.
  // Joints added later need another FindJoints call.
  searched_ = true;
  std::string missing;
  for (int i = 0; i < kJointCount; ++i) {
    // A short list or an empty entry falls back to the name search for that joint only.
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
  // One test for the whole figure before any joint is read: a figure no view sees (nor its shadow)
  // costs nothing more, and its joints' world poses are not worked out.
  Transform* hips = found_[Hips].get();
  Vec3 centre = hips && hips->gameObject()->activeInHierarchy() ? hips->position() : transform()->position();
  bool seen = false;
  Detail detail = DetailFor(r, centre, headRadius + (hips ? 0.0f : 1.0f), layer, &seen);
  if (!seen) return;
  Vec3 p[kJointCount];
  bool ok[kJointCount];
  for (int i = 0; i < kJointCount; ++i) {
    Transform* t = found_[i].get();
    ok[i] = t && t->gameObject()->activeInHierarchy();
    p[i] = ok[i] ? t->position() : Vec3(0);
  }
  gfx::stickman::Style style{system.palette().character, color, limbRadius, headRadius, layer};
  if (ok[Head]) style.headUp = found_[Head]->up();  // for a head without a neck to aim it
  Submit(r, p, style, detail, ok);
}

VZ_REFLECT_NAMED(StickmanRenderer, "StickmanRenderer") {
  VZ_FIELD(color);
  VZ_FIELD(limbRadius);
  VZ_FIELD(headRadius);
  VZ_FIELD(joints);
  t.Op("FindJoints", &StickmanRenderer::FindJoints);
}

}  // namespace vz
