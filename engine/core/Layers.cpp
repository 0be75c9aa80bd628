// Layer names.
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/GameSettings.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace vz {
namespace {
// Keeps one process-wide table of 32 layer names, where an empty string marks a free slot. The
// lookups and SetName fill it on first use: slot 0 is empty only before ResetNames has run. Names
// come from the engine first, then the game settings, then SetName. GetMask turns names into bits
// through NameToLayer.
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> n;
  return n;
}
}  // namespace

void Layers::ResetNames() {
  auto& n = Names();
  for (auto& s : n) s.clear();
  // The engine's own layers, then the game's.
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  for (const auto& [layer, name] : GameSettings::Current().layers) {
    // The game's settings are code, not content: a wrong layer there is a programmer's mistake.
    if (!VZ_ASSERT(layer >= 0 && layer < kCount, "game settings: layer ", layer, " (\"", name,
                   "\") is not one of 0 to 31; left out"))
      continue;
    // An equal name passes, so settings may repeat "UI" for layer 5, but another name there is
    // left out.
    if (!VZ_ASSERT(n[size_t(layer)].empty() || n[size_t(layer)] == name, "game settings: layer ", layer, " is the engine's \"",
                   n[size_t(layer)], "\"; \"", name, "\" left out"))
      continue;
    n[size_t(layer)] = name;
  }
}

int Layers::NameToLayer(std::string_view name) {
  auto& n = Names();
  if (n[0].empty()) ResetNames();
  for (int i = 0; i < kCount; ++i)
    if (n[size_t(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  // A static string, because the function returns a reference even for a layer out of range.
  static const std::string empty;
  auto& n = Names();
  if (n[0].empty()) ResetNames();
  if (layer < 0 || layer >= kCount) return empty;
  return n[size_t(layer)];
}

bool Layers::SetName(int layer, std::string_view name) {
  auto& n = Names();
  if (n[0].empty()) ResetNames();
  if (layer < 0 || layer >= kCount) return false;
  // Giving a slot the name it already has succeeds, so the call can be repeated.
  if (!n[size_t(layer)].empty() && n[size_t(layer)] != name) return false;
  n[size_t(layer)] = std::string(name);
  return true;
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t v = 0;
  for (auto nm : names) {
    int l = Layers::NameToLayer(nm);
    if (l < 0) {
      LogOnce(Str("layermask:", nm), "Unknown layer name \"", nm, "\" in a layer mask");
      continue;
    }
    // Layers 0 and 5 give 1 | 32 = 33.
    v |= 1u << l;
  }
  return LayerMask(v);
}

}  // namespace vz
