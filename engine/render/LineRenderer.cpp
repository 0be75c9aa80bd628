// LineRenderer: the rope ribbon.
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace vz {

// Holds a ribbon's points and submits them to the renderer as one line on each Draw, unless there
// are fewer than two. World-space points go straight through, others are first moved by the
// object's matrix.
void LineRenderer::SetPositionCount(int count) { positions.resize(size_t(std::max(count, 0)), Vec3(0)); }

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0 || index >= positionCount()) {
    LogWarning("LineRenderer on ", transform()->Path(), ": SetPosition(", index, ") outside its ", positionCount(), " points");
    return;
  }
  positions[size_t(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[size_t(index)] : Vec3(0);
}

void LineRenderer::Draw(gfx::RenderSystem& system) {
  if (positions.size() < 2) return;
  // Shifting a 32-bit value by a negative amount or by 32 or more is undefined, so such layers
  // fall back to bit 0. Layer 5 gives 32.
  uint32_t layer = gameObject()->layer >= 0 && gameObject()->layer < 32 ? (1u << gameObject()->layer) : 1u;
  if (useWorldSpace) {
    system.renderer().SubmitLine(positions, width, color, layer);
    return;
  }
  const Mat4& m = transform()->localToWorldMatrix();
  // Clearing keeps the capacity, so later frames can refill without allocating.
  scratch_.clear();
  for (const Vec3& p : positions) scratch_.push_back(Vec3(m * Vec4(p, 1)));
  system.renderer().SubmitLine(scratch_, width, color, layer);
}

VZ_REFLECT_NAMED(LineRenderer, "LineRenderer") {
  VZ_FIELD(positions);
  VZ_FIELD(width);
  VZ_FIELD(color);
  VZ_FIELD(useWorldSpace);
  t.Op("SetPositionCount", &LineRenderer::SetPositionCount);
}

}  // namespace vz
