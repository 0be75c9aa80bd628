// Layer names.
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace vz {
namespace {
// Holds one process-wide table of layer names that the lookups, SetName and GetMask share. An
// empty slot 0 means the table has not been filled yet, so those functions call ResetNames before
// reading it. GetMask goes through NameToLayer and turns each index found into one bit.
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> n;
  return n;
}
}  // namespace

void Layers::ResetNames() {
  auto& n = Names();
  for (auto& s : n) s.clear();
  // The fixed layers every scene may use.
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  n[8] = "Building";
  n[9] = "Player";
  n[10] = "Enemy";
  n[11] = "Ground";
  n[12] = "Vehicle";
  n[13] = "Minimap";
  n[14] = "Trigger";
  n[15] = "Ally";
}

int Layers::NameToLayer(std::string_view name) {
  auto& n = Names();
  if (n[0].empty()) ResetNames();
  for (int i = 0; i < kCount; ++i)
    if (n[size_t(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  // The function returns a reference, so the out-of-range result needs storage that outlives the
  // call.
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
  // Naming a slot again with its current name succeeds: slot 5 accepts "UI" but refuses another
  // name. This also keeps slot 0 from being changed.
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
    // l is between 0 and 31 here, so the unsigned shift is in range. "Water" and "UI" give 16 | 32
    // = 48.
    v |= 1u << l;
  }
  return LayerMask(v);
}

}  // namespace vz
