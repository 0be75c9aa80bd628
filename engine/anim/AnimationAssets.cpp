// Loading clips and controllers through the resource store.
#include "engine/anim/AnimationAssets.h"

#include "engine/anim/ClipLoader.h"
#include "engine/core/Log.h"

namespace vz::anim {

namespace {
// "walk" and "walk.clip" both name content/anim/walk.clip.
std::string FileFor(const std::string& name, const char* ext) {
  std::string e = ext;
  // The strict size test means a name that is just the extension does not count as having one:
  // ".clip" has 5 characters, not more than 5, so it becomes "anim/.clip.clip".
  bool has = name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
  return Resources::FindFile("anim/" + name + (has ? "" : e));
}
}  // namespace

std::shared_ptr<Clip> LoadClipAsset(const std::string& name) {
  if (name.empty()) return nullptr;
  std::string path = FileFor(name, ".clip");
  // An empty name or path gives nullptr without a log line; a file that was found but fails to
  // load logs its error first.
  if (path.empty()) return nullptr;
  Loaded<Clip> c = LoadClipFile(path);
  if (!c) {
    LogError(c.error);
    return nullptr;
  }
  return c.value;
}

std::shared_ptr<Controller> LoadControllerAsset(const std::string& name) {
  if (name.empty()) return nullptr;
  std::string path = FileFor(name, ".controller");
  if (path.empty()) return nullptr;
  Loaded<Controller> c = LoadControllerFile(path);
  if (!c) {
    LogError(c.error);
    return nullptr;
  }
  return c.value;
}

void RegisterAssetLoaders() {
  // The static initialiser runs once per program, so the components and the animation system can
  // call this repeatedly without registering twice.
  static const bool once = [] {
    Resources::RegisterLoader<Clip>(&LoadClipAsset);
    Resources::RegisterLoader<Controller>(&LoadControllerAsset);
    return true;
  }();
  (void)once;
}

namespace {
const bool kLoaders = (RegisterAssetLoaders(), true);
}  // namespace

}  // namespace vz::anim
