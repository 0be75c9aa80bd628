// The game's colour palette and a ready-made table of materials for the low-poly city look.
#pragma once
#include <string_view>

#include "engine/render/Renderer.h"

namespace vz::gfx {

namespace palette {
// Warm pastel walls.
inline constexpr Color kBuildings[] = {
    {0.96f, 0.78f, 0.62f, 1},  // peach
    {0.97f, 0.91f, 0.74f, 1},  // cream
    {0.72f, 0.87f, 0.78f, 1},  // mint
    {0.74f, 0.84f, 0.93f, 1},  // sky
    {0.84f, 0.77f, 0.91f, 1},  // lavender
    {0.95f, 0.67f, 0.64f, 1},  // coral
    {0.98f, 0.86f, 0.55f, 1},  // butter
    {0.88f, 0.82f, 0.76f, 1},  // sand
};
inline constexpr int kBuildingCount = int(sizeof(kBuildings) / sizeof(kBuildings[0]));
inline constexpr Color kRoof{0.62f, 0.60f, 0.60f, 1};
inline constexpr Color kStreet{0.42f, 0.43f, 0.46f, 1};
inline constexpr Color kSidewalk{0.76f, 0.75f, 0.73f, 1};
inline constexpr Color kLane{0.96f, 0.96f, 0.92f, 1};
inline constexpr Color kLaneYellow{0.98f, 0.80f, 0.25f, 1};
inline constexpr Color kPark{0.52f, 0.76f, 0.40f, 1};
inline constexpr Color kTree{0.30f, 0.62f, 0.32f, 1};
inline constexpr Color kTrunk{0.55f, 0.38f, 0.24f, 1};
inline constexpr Color kWater{0.30f, 0.60f, 0.86f, 1};
inline constexpr Color kHero{0.06f, 0.06f, 0.07f, 1};
// Gadgets are bright: hammer, shield, claws, web, sword.
inline constexpr Color kGadgets[] = {{1.00f, 0.55f, 0.10f, 1},
                                     {0.15f, 0.55f, 1.00f, 1},
                                     {0.85f, 0.90f, 0.95f, 1},
                                     {0.95f, 0.95f, 1.00f, 1},
                                     {0.20f, 0.95f, 0.95f, 1}};
// Street gangs, each in its own colour.
inline constexpr Color kGangs[] = {
    {0.86f, 0.16f, 0.16f, 1}, {0.55f, 0.22f, 0.78f, 1}, {0.18f, 0.66f, 0.24f, 1}, {0.96f, 0.66f, 0.08f, 1}};
inline constexpr Color kRope{0.92f, 0.92f, 0.88f, 1};
}  // namespace palette

// The palette as materials on one renderer, each also findable by name (Renderer::FindMaterial):
// "Building", "Character", "Roof", "Street", "Sidewalk", "Lane", "LaneYellow", "Park", "Tree", "Trunk",
// "Water", "Hero", "Gadget0".."Gadget4", "Glow". Buildings and characters are white and take their colour
// from the item's tint (palette::kBuildings, palette::kGangs), so a whole street of differently coloured
// houses, or a crowd of gang members, is one instanced draw.
struct PaletteMaterials {
  MaterialId building = 0, character = 0;
  MaterialId roof = 0, street = 0, sidewalk = 0, lane = 0, laneYellow = 0, park = 0, tree = 0, trunk = 0, water = 0;
  MaterialId hero = 0, glow = 0;
  MaterialId gadgets[5] = {};
};

PaletteMaterials CreatePaletteMaterials(Renderer& renderer);
// Fills in the palette a renderer already has (made by CreatePaletteMaterials); false if any is missing.
bool FindPaletteMaterials(const Renderer& renderer, PaletteMaterials& out);

// A material for a building wall of the given colour (windows on).
Material BuildingMaterial(const Color& wall, std::string_view name = {});
// A matte stickman body of the given colour (smooth shading, round limbs).
Material CharacterMaterial(const Color& body, std::string_view name = {});

}  // namespace vz::gfx
