// World: owns the scene's objects, runs the frame, and hosts the engine's systems.
//
// Frame order: input (systems' FrameBegin); fixed steps of 0.02 s scaled time (FixedUpdate, then
// systems' FixedStep: physics and its callbacks); Start of new components; Update; systems' Update;
// resumed sequences and due delayed calls; LateUpdate; systems' LateUpdate; render (systems' Render:
// 3D, canvases, the immediate-mode pass); end of frame (EndOfFrame sequences, destroys, then a
// requested scene load).
//
// One World exists at a time; creating one is a fresh process start: class-wide fields are reset,
// time starts at 0 and the random generator is seeded.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace vz {

class Scheduler;
struct AsyncOperationState;

// An engine service stepped by the world (physics, animation, audio, input, renderer, interface).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void FrameBegin() {}
  virtual void FixedStep(float dt) {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void Render() {}
  // Before a scene load destroys the old scene's objects.
  virtual void SceneUnloading() {}
  // After a new scene's objects have been created and woken.
  virtual void SceneLoaded(const std::string& name) {}
};

// The handle LoadSceneAsync gives: progress 0..1 over several frames, then done.
class AsyncOperation {
 public:
  AsyncOperation() = default;
  float progress() const;
  bool isDone() const;
  // While false, the load stops at 0.9 and waits (a loading screen may hold it).
  void SetAllowSceneActivation(bool allow);
  bool allowSceneActivation() const;
  explicit operator bool() const { return bool(state_); }

 private:
  friend class World;
  std::shared_ptr<AsyncOperationState> state_;
};

struct WorldOptions {
  uint64_t seed = 1;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current() { return current_; }

  // ---- the frame ----
  // Advances one frame by `realDeltaSeconds` of unscaled time.
  void Tick(float realDeltaSeconds);
  // Runs `frames` frames of `dt` each.
  void Run(int frames, float dt = 1.0f / 60.0f);

  // ---- systems ----
  template <class T, class... A>
  T* AddSystem(A&&... args) {
    auto p = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = p.get();
    systems_.push_back(std::move(p));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* p = dynamic_cast<T*>(s.get())) return p;
    return nullptr;
  }

  // ---- objects ----
  // The scene's root objects in order (survivors first), templates excluded.
  std::vector<GameObject*> RootObjects() const;
  // Every object of the scene, depth-first in hierarchy order; inactive ones too.
  void ForEachObject(const std::function<void(GameObject*)>& fn) const;
  size_t objectCount() const { return owned_.size(); }
  // By path from a root ("Canvas/Briefing/OK") or by a name; includes inactive objects.
  GameObject* FindAny(std::string_view nameOrPath) const;
  // Every object of the scene (active or not) with that exact name or tag, from the world's index:
  // in hierarchy order, or in no particular order (cheaper) when the caller does not need one.
  std::vector<GameObject*> FindAllNamed(std::string_view name, bool inHierarchyOrder = true) const;
  std::vector<GameObject*> FindAllTagged(std::string_view tag, bool inHierarchyOrder = true) const;
  // Puts scene objects in the order ForEachObject visits them.
  void SortInHierarchyOrder(std::vector<GameObject*>& objects) const;
  // A template: an object outside the scene, never woken, only copied.
  GameObject* CreateTemplate(std::string name);

  // Components of the scene that override a per-frame callback and are enabled now.
  size_t liveBehaviourCount() const;

  // ---- scenes ----
  void SetSceneList(std::vector<std::string> names);
  const std::vector<std::string>& sceneList() const { return sceneList_; }
  // The list's name for this one, matched without regard to case; "" if not in the list.
  std::string CanonicalSceneName(std::string_view name) const;
  // Builds a scene's objects into this world; returns false (and logs) on failure.
  using SceneBuilder = std::function<bool(World& world, const std::string& sceneName)>;
  void SetSceneBuilder(SceneBuilder b) { builder_ = std::move(b); }
  // Replaces the scene at the end of the frame; a name not in the list is refused with a log line.
  bool LoadScene(std::string_view name);
  AsyncOperation LoadSceneAsync(std::string_view name);
  // Loads now (between frames): tools, tests and the runner's `scene` command.
  bool LoadSceneNow(std::string_view name);
  const std::string& activeSceneName() const { return activeScene_; }
  // When on (the game, also while a script plays it), a scene that fails to load is replaced by the
  // first scene of the list that loads, so the player is never left in an empty world; tools keep it
  // off, and the script runner's own `scene` command loads without it.
  void SetSceneFallback(bool on) { sceneFallback_ = on; }
  bool sceneFallback() const { return sceneFallback_; }
  bool loadPending() const { return !pendingScene_.empty(); }

  // ---- lifecycle plumbing used by GameObject and Component ----
  void NotifyApplicationPause(bool paused);
  // Runs OnGUI of every live component that has it (the interface system calls this).
  void DispatchOnGUI();
  Scheduler& scheduler() { return *scheduler_; }

  void Destroy(Object* o, float delay);
  void DestroyNow(Object* o);

  // While a batch is open, new objects and components are not woken; closing the outermost batch
  // wakes them (Awake, OnEnable) in hierarchy order, so every field is set before any Awake runs.
  // The content loader and Instantiate build inside a batch.
  class Batch {
   public:
    explicit Batch(World& w) : w_(w) { w_.batchDepth_++; }
    ~Batch() { w_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    World& w_;
  };
  bool batching() const { return batchDepth_ > 0; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class Scheduler;
  friend class IndexedString;
  friend void DontDestroyOnLoad(GameObject*);
  friend GameObject* Instantiate(const GameObject*, const Vec3&, const Quat&, Transform*);

  void EndBatch();
  void NoteForWake(GameObject* go);
  void Adopt(GameObject* go);    // takes ownership, as a scene root
  void Release(GameObject* go);  // drops ownership (object already torn down)
  void SetRoot(GameObject* go, bool isRoot);
  void Activate(GameObject* go);    // Awake/OnEnable of components after becoming active
  void Deactivate(GameObject* go);  // OnDisable, sequences stopped
  void ComponentBecameLive(Component* c);
  void ComponentLeftLive(Component* c);
  void QueueStart(Component* c);
  void FlushStarts();
  void RunEndOfFrame();
  void TearDown(GameObject* go);  // OnDisable/OnDestroy down the tree, then delete
  void TearDownComponent(Component* c);
  void DoSceneLoad(const std::string& name);
  void CallPerFrame(int list);
  void Index(GameObject* go, bool isTag);
  void Unindex(GameObject* go, bool isTag);
  std::vector<GameObject*> FromIndex(bool isTag, std::string_view key, bool ordered) const;
  // Template objects (a template's children are templates too) are in the index but not in the scene.
  static bool InScene(const GameObject* go);

  static inline World* current_ = nullptr;

  // By address, so releasing one of many thousands of objects is no search.
  std::unordered_map<GameObject*, std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> templates_;
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using ObjectIndex = std::unordered_map<std::string, std::vector<GameObject*>, KeyHash, std::equal_to<>>;
  ObjectIndex byName_, byTag_;
  // A root's place in RootObjects(), rebuilt when the roots changed since.
  mutable std::unordered_map<const GameObject*, uint32_t> rootRank_;
  mutable bool rootRankStale_ = true;
  // Per-frame lists: FixedUpdate, Update, LateUpdate, OnGUI. Removed entries are nulled and
  // compacted after the pass so the order stays stable.
  std::vector<Component*> lists_[4];
  bool listDirty_[4] = {};
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Object>> destroyQueue_;
  struct Delayed {
    float at;
    Ref<Object> obj;
  };
  std::vector<Delayed> delayedDestroys_;
  std::unique_ptr<Scheduler> scheduler_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;

  std::vector<std::string> sceneList_;
  std::string activeScene_;
  std::string pendingScene_;
  std::shared_ptr<AsyncOperationState> pendingAsync_;
  SceneBuilder builder_;
  bool sceneFallback_ = false;
  bool inTick_ = false;
  bool guiDispatched_ = false;
  int batchDepth_ = 0;
  std::vector<Ref<GameObject>> batchObjects_;
  double fixedAcc_ = 0;
  double time_ = 0, unscaledTime_ = 0;
};

// The game's scene calls, on the current world.
struct SceneManager {
  static bool LoadScene(std::string_view name) { return World::Current()->LoadScene(name); }
  static bool LoadScene(int buildIndex);
  static AsyncOperation LoadSceneAsync(std::string_view name) { return World::Current()->LoadSceneAsync(name); }
  static const std::string& ActiveSceneName() { return World::Current()->activeSceneName(); }
  static int ActiveSceneIndex();
};

template <class T>
T* FindObjectOfType() {
  T* found = nullptr;
  World::Current()->ForEachObject([&](GameObject* go) {
    if (found || !go->activeInHierarchy()) return;
    for (const auto& c : go->components())
      if (auto* p = dynamic_cast<T*>(c.get()); p && c->enabled() && !c->isDestroying()) {
        found = p;
        return;
      }
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  World::Current()->ForEachObject([&](GameObject* go) {
    if (!go->activeInHierarchy()) return;
    for (const auto& c : go->components())
      if (auto* p = dynamic_cast<T*>(c.get()); p && c->enabled() && !c->isDestroying()) out.push_back(p);
  });
  return out;
}

}  // namespace vz
