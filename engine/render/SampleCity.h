// A procedural sample city for the render demo, the renderer's tests and its benchmarks.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Palette.h"

namespace vz::gfx {

struct SampleCity {
  std::vector<DrawItem> items;    // ground, water, sidewalks, buildings, roofs, parks, trees, lane marks
  std::vector<Vec3> streetSpots;  // points on streets where characters can stand
  Vec3 centre{0};
  float blockSize = 40.0f;
  float streetWidth = 12.0f;
};

// Exactly objectCount items (at least the ground), nearest blocks to the centre first; the same seed
// gives the same city.
SampleCity BuildSampleCity(Renderer& renderer, const PaletteMaterials& palette, int objectCount = 2000, uint32_t seed = 1);

// Submits every item.
void SubmitSampleCity(Renderer& renderer, const SampleCity& city);

}  // namespace vz::gfx
