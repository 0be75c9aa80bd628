// The resource store: assets found by kind and name (sounds, clips, textures, templates, fonts...).
//
// Each asset type says its kind and registers a loader once (the module that owns the type does):
//   template <> struct vz::ResourceKind<AudioClip> { static constexpr const char* name = "sound"; };
//   vz::Resources::RegisterLoader<AudioClip>([](const std::string& name) { ... return shared_ptr; });
// Loaded assets are cached by name until ClearCache().
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace vz {

template <class T>
struct ResourceKind {
  static constexpr const char* name = "asset";
};

class Resources {
 public:
  // Folders searched in order for content files ("content" of the repository, the build's generated
  // content). Set by the app; tests set them too.
  static void SetSearchPaths(std::vector<std::string> roots);
  static const std::vector<std::string>& SearchPaths();
  // The first existing file roots[i]/relative, or "".
  static std::string FindFile(const std::string& relative);

  template <class T>
  static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string& name)> loader) {
    Loaders()[std::type_index(typeid(T))] = [loader](const std::string& n) -> std::shared_ptr<void> { return loader(n); };
    KindIndex().insert_or_assign(ResourceKind<T>::name, std::type_index(typeid(T)));
  }
  // nullptr (logged once) when there is no such asset.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& name) {
    return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), ResourceKind<T>::name, name));
  }
  // Whether an asset of that kind name exists (loads it to know); true when no loader is registered
  // for the kind, so content written ahead of a module does not fail to load.
  static bool Exists(const std::string& kind, const std::string& name);
  static bool HasLoader(const std::string& kind);
  static void ClearCache();

 private:
  using Erased = std::function<std::shared_ptr<void>(const std::string&)>;
  static std::unordered_map<std::type_index, Erased>& Loaders();
  static std::unordered_map<std::string, std::type_index>& KindIndex();
  static std::shared_ptr<void> LoadErased(std::type_index t, const char* kind, const std::string& name);
};

// A reference to an asset by name, resolved on first use.
template <class T>
class Asset {
 public:
  Asset() = default;
  explicit Asset(std::string n) : name(std::move(n)) {}
  std::string name;
  T* get() const {
    if (!loaded_ && !name.empty()) {
      loaded_ = true;
      ptr_ = Resources::Load<T>(name);
    }
    return ptr_.get();
  }
  std::shared_ptr<T> shared() const {
    get();
    return ptr_;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  mutable bool loaded_ = false;
  mutable std::shared_ptr<T> ptr_;
};

}  // namespace vz
