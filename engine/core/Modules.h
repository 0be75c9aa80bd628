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
inline void InstallModules(World& world) {
  auto list = ModuleInstallers();
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [name, fn] : list)
    if (fn) fn(world);
}

}  // namespace vz
