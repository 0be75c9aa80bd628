// LineRenderer: a camera-facing ribbon through a list of points (the rope), in world or object space.
#pragma once
#include <vector>

#include "engine/render/RenderSystem.h"

namespace vz {

class LineRenderer : public RenderComponent {
 public:
  std::vector<Vec3> positions;
  float width = 0.1f;
  Color color = Color::White();
  bool useWorldSpace = true;  // else the points are in the object's own space

  int positionCount() const { return int(positions.size()); }
  // New points start at the origin; a negative count is treated as 0.
  void SetPositionCount(int count);
  // Out-of-range indices are logged and ignored.
  void SetPosition(int index, const Vec3& position);
  Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& points) { positions = points; }

  void Draw(gfx::RenderSystem& system) override;
  void OnEnable() override { Track(); }

 private:
  std::vector<Vec3> scratch_;
};

}  // namespace vz
