// The resource store.
#include "engine/core/Resources.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace vz {
namespace {
// Built on first use, so it is ready even when called from another file's static initialisers.
std::vector<std::string>& Roots() {
  static std::vector<std::string> r{"content"};
  return r;
}
std::unordered_map<std::string, std::shared_ptr<void>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<void>> c;
  return c;
}
}  // namespace

// Replaces the whole list, the default "content" included. Assets already cached stay until
// ClearCache().
void Resources::SetSearchPaths(std::vector<std::string> roots) { Roots() = std::move(roots); }
const std::vector<std::string>& Resources::SearchPaths() { return Roots(); }

std::string Resources::FindFile(const std::string& relative) {
  // Names come from content; never let one climb out of the content folders.
  if (relative.find("..") != std::string::npos || (!relative.empty() && relative[0] == '/')) return "";
  // With an error code, a path that cannot be checked counts as not found instead of throwing.
  std::error_code ec;
  for (const auto& r : Roots()) {
    std::filesystem::path p = std::filesystem::path(r) / relative;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return "";
}

std::unordered_map<std::type_index, Resources::Erased>& Resources::Loaders() {
  static std::unordered_map<std::type_index, Erased> l;
  return l;
}

std::unordered_map<std::string, std::type_index>& Resources::KindIndex() {
  static std::unordered_map<std::string, std::type_index> k;
  return k;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index t, const char* kind, const std::string& name) {
  // The kind is part of the key, so a sound and a texture both named "door" stay apart.
  std::string key = std::string(kind) + ":" + name;
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto& loaders = Loaders();
  auto lt = loaders.find(t);
  if (lt == loaders.end()) {
    LogOnce("noloader:" + std::string(kind), "No loader for assets of kind ", kind);
    return nullptr;
  }
  std::shared_ptr<void> p = lt->second(name);
  // A failure is not cached: the next Load of this name runs the loader again, though the message
  // is logged once.
  if (!p) {
    LogOnce("noasset:" + key, "Missing ", kind, " \"", name, "\"");
    return nullptr;
  }
  cache[key] = p;
  return p;
}

bool Resources::HasLoader(const std::string& kind) { return KindIndex().count(kind) != 0; }

bool Resources::Exists(const std::string& kind, const std::string& name) {
  auto it = KindIndex().find(kind);
  if (it == KindIndex().end()) return true;
  // The asset stays cached, so a Load that follows a successful check costs just a lookup.
  return LoadErased(it->second, kind.c_str(), name) != nullptr;
}

// Drops the cache's own references; an asset still held through a shared_ptr, as in Asset<T>,
// lives on.
void Resources::ClearCache() { Cache().clear(); }

}  // namespace vz
