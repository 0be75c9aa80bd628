// The palette's materials.
#include "engine/render/Palette.h"

#include <string>
#include <vector>

namespace vz::gfx {

namespace {
// Builds the shared city materials in a renderer and finds them again by name. Each starts as a
// plain named colour, and the builders then switch on windows, smooth shading or glow. The names
// tie the two halves together: RenderSystem first looks for the whole set and creates it only when
// the search fails.
Material Flat(const Color& c, std::string_view name) {
  Material m;
  m.name = std::string(name);
  m.colour = c;
  return m;
}
}  // namespace

Material BuildingMaterial(const Color& wall, std::string_view name) {
  Material m = Flat(wall, name);
  m.windows = true;
  return m;
}

Material CharacterMaterial(const Color& body, std::string_view name) {
  Material m = Flat(body, name);
  m.flatShaded = false;
  return m;
}

// Each call appends a full new set, even if the names exist already, so try FindPaletteMaterials
// first.
PaletteMaterials CreatePaletteMaterials(Renderer& r) {
  PaletteMaterials p;
  p.building = r.CreateMaterial(BuildingMaterial(Color::White(), "Building"));
  p.character = r.CreateMaterial(CharacterMaterial(Color::White(), "Character"));
  p.roof = r.CreateMaterial(Flat(palette::kRoof, "Roof"));
  p.street = r.CreateMaterial(Flat(palette::kStreet, "Street"));
  p.sidewalk = r.CreateMaterial(Flat(palette::kSidewalk, "Sidewalk"));
  p.lane = r.CreateMaterial(Flat(palette::kLane, "Lane"));
  p.laneYellow = r.CreateMaterial(Flat(palette::kLaneYellow, "LaneYellow"));
  p.park = r.CreateMaterial(Flat(palette::kPark, "Park"));
  p.tree = r.CreateMaterial(Flat(palette::kTree, "Tree"));
  p.trunk = r.CreateMaterial(Flat(palette::kTrunk, "Trunk"));
  Material water = Flat(palette::kWater, "Water");
  // Emission is added after lighting, so the water keeps a faint blue even in shadow.
  water.emissive = Color(0.04f, 0.08f, 0.12f, 1);
  p.water = r.CreateMaterial(water);
  p.hero = r.CreateMaterial(CharacterMaterial(palette::kHero, "Hero"));
  // The count must match kGadgets and PaletteMaterials::gadgets, and the loop in
  // FindPaletteMaterials.
  for (int i = 0; i < 5; ++i) {
    Material g = Flat(palette::kGadgets[i], "Gadget" + std::to_string(i));
    // A quarter of the base colour glows: the first gadget's 1.00, 0.55, 0.10 becomes 0.25,
    // 0.1375, 0.025.
    g.emissive = Color(palette::kGadgets[i].r * 0.25f, palette::kGadgets[i].g * 0.25f, palette::kGadgets[i].b * 0.25f, 1);
    p.gadgets[i] = r.CreateMaterial(g);
  }
  Material glow = Flat(Color::White(), "Glow");
  glow.unlit = true;
  glow.receiveShadows = false;
  p.glow = r.CreateMaterial(glow);
  return p;
}

bool FindPaletteMaterials(const Renderer& r, PaletteMaterials& out) {
  // Results gather in a local copy, so out stays untouched when a name is missing.
  PaletteMaterials p;
  // Pairs each field's address with the name it was created under; a material added or renamed
  // above must change here too.
  std::vector<std::pair<MaterialId*, std::string>> list = {{&p.building, "Building"},
                                                           {&p.character, "Character"},
                                                           {&p.roof, "Roof"},
                                                           {&p.street, "Street"},
                                                           {&p.sidewalk, "Sidewalk"},
                                                           {&p.lane, "Lane"},
                                                           {&p.laneYellow, "LaneYellow"},
                                                           {&p.park, "Park"},
                                                           {&p.tree, "Tree"},
                                                           {&p.trunk, "Trunk"},
                                                           {&p.water, "Water"},
                                                           {&p.hero, "Hero"},
                                                           {&p.glow, "Glow"}};
  for (int i = 0; i < 5; ++i) list.emplace_back(&p.gadgets[i], "Gadget" + std::to_string(i));
  // Id 0 means not found, since FindMaterial skips the default material in that place. One missing
  // name fails the whole search.
  for (auto& [id, name] : list)
    if (!(*id = r.FindMaterial(name))) return false;
  out = p;
  return true;
}

}  // namespace vz::gfx
