// The list of engine modules that add world systems, so the app installs every module it was built with.
//
// A module registers its installer beside it, in a .cpp of the module (modules are linked whole):
//   static vz::ModuleRegistrar kPhysics("physics", &vz::physics::Install);
// The app calls InstallModules(world) once per World, after the content loader is installed.
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"

namespace vz {

class World;
using ModuleInstaller = void (*)(World& world);

inline std::vector<std::pair<std::string, ModuleInstaller>>& ModuleInstallers() {
  static std::vector<std::pair<std::string, ModuleInstaller>> list;
  return list;
}

struct ModuleRegistrar {
  ModuleRegistrar(const char* name, ModuleInstaller fn) { ModuleInstallers().emplace_back(name, fn); }
};

// Runs every registered installer, in order of module name (registration order depends on the linker).
// Two installers under one name would add a module's system twice: the first one registered runs.
inline void InstallModules(World& world) {
  auto list = ModuleInstallers();
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0 && !VZ_ASSERT(list[i].first != list[i - 1].first, "two module installers named \"", list[i].first, "\"")) continue;
    if (list[i].second) list[i].second(world);
  }
}

}  // namespace vz
