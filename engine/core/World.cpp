// The world: object ownership, activation, the frame, destroys and scene loads.
#include "engine/core/World.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameSettings.h"
#include "engine/core/Layers.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"

namespace vz {

// Owns the game objects and carries them from creation through waking and per-frame callbacks to
// teardown. Adopt takes an object in; Activate and Deactivate move its components in and out of
// four callback lists, which Tick walks in a fixed order. Destroy and the scene requests only
// queue work that RunEndOfFrame carries out, so objects stay usable until the frame ends. A batch
// holds waking back until a group of objects is complete. Callbacks can change these collections
// while they are being walked, so loops go by index, copy first, hold Refs or swap a queue out
// before using it.
enum { kFixed = 0, kUpdate = 1, kLate = 2, kGui = 3 };
// Indexed by the list numbers above, as are lists_, listDirty_ and listIdx_, so the order here
// must match the enum.
static constexpr uint32_t kListFlag[4] = {kHasFixedUpdate, kHasUpdate, kHasLateUpdate, kHasOnGUI};

// Shared between the World and the handles it gave out, so a handle can still be read after the
// World has dropped its own pointer.
struct AsyncOperationState {
  std::string scene;
  float progress = 0;
  bool done = false;
  bool allow = true;
  int frames = 0;
};

// A handle without state, which is what a refused load returns, reads as progress 0, not done and
// not allowed.
float AsyncOperation::progress() const { return state_ ? state_->progress : 0.0f; }
bool AsyncOperation::isDone() const { return state_ && state_->done; }
void AsyncOperation::SetAllowSceneActivation(bool allow) {
  if (state_) state_->allow = allow;
}
bool AsyncOperation::allowSceneActivation() const { return state_ && state_->allow; }

// Time, layer names, the random state and class-wide fields outlive a World, so they are reset
// here. current_ is set first, so a reset function that asks for the current World gets this one.
World::World(WorldOptions options) : scheduler_(std::make_unique<Scheduler>()) {
  VZ_ASSERT(!current_, "one World at a time");
  current_ = this;
  Time::Reset();
  Layers::ResetNames();
  Random::InitState(options.seed);
  TypeRegistry::ResetStatics();
  sceneList_ = GameSettings::Current().scenes;
}

World::~World() {
  // Objects go first: their OnDisable/OnDestroy may still talk to systems.
  while (!roots_.empty()) TearDown(roots_.back());
  while (!templates_.empty()) TearDown(templates_.back());
  // Teardown above uses the scheduler, so the scheduler and systems go only after the objects.
  // current_ is cleared last, so callbacks can still find this World.
  owned_.clear();
  scheduler_.reset();
  systems_.clear();
  current_ = nullptr;
}

// ---- ownership ----

void World::Adopt(GameObject* go) {
  // Key and owner are the same pointer, so erasing the entry deletes the object. A new object is
  // listed as a root until SetRoot takes it off.
  owned_.emplace(go, std::unique_ptr<GameObject>(go));
  if (go->isTemplate_) templates_.push_back(go);
  else roots_.push_back(go);
  rootRankStale_ = true;
}

void World::Release(GameObject* go) {
  // Unindexing reads the object's name and tag, so it has to come before the erase that deletes
  // it.
  Unindex(go, false);
  Unindex(go, true);
  owned_.erase(go);
}

// ---- the name and tag index ----

void World::Index(GameObject* go, bool isTag) {
  // The object remembers its position in the bucket, which lets Unindex remove it without a
  // search.
  ObjectIndex& index = isTag ? byTag_ : byName_;
  const std::string& key = isTag ? go->tag.str() : go->name.str();
  auto it = index.find(std::string_view(key));
  if (it == index.end()) it = index.emplace(key, std::vector<GameObject*>{}).first;
  (isTag ? go->tagSlot_ : go->nameSlot_) = uint32_t(it->second.size());
  it->second.push_back(go);
}

// Removes by moving the last entry into the gap: taking A out of [A, B, C] gives [C, B], and C's
// slot becomes 0. It must run before the name or tag changes, because the bucket is found by the
// current value.
void World::Unindex(GameObject* go, bool isTag) {
  ObjectIndex& index = isTag ? byTag_ : byName_;
  auto it = index.find(std::string_view(isTag ? go->tag.str() : go->name.str()));
  if (it == index.end()) return;
  std::vector<GameObject*>& list = it->second;
  uint32_t slot = isTag ? go->tagSlot_ : go->nameSlot_;
  // An object that is not at its remembered slot is not in this bucket, so nothing is removed.
  if (slot >= list.size() || list[slot] != go) return;
  GameObject* last = list.back();
  list[slot] = last;
  (isTag ? last->tagSlot_ : last->nameSlot_) = slot;
  list.pop_back();
  if (list.empty()) index.erase(it);
}

bool World::InScene(const GameObject* go) { return !go->isTemplate_; }

// Removal by swapping leaves buckets in arbitrary order, so callers that need hierarchy order must
// ask for the sort. Objects already marked for destruction are left out although they still exist.
std::vector<GameObject*> World::FromIndex(bool isTag, std::string_view key, bool ordered) const {
  std::vector<GameObject*> out;
  const ObjectIndex& index = isTag ? byTag_ : byName_;
  auto it = index.find(key);
  if (it == index.end()) return out;
  for (GameObject* g : it->second)
    if (!g->destroying_ && InScene(g)) out.push_back(g);
  if (ordered) SortInHierarchyOrder(out);
  return out;
}

std::vector<GameObject*> World::FindAllNamed(std::string_view name, bool inHierarchyOrder) const {
  return FromIndex(false, name, inHierarchyOrder);
}

std::vector<GameObject*> World::FindAllTagged(std::string_view tag, bool inHierarchyOrder) const {
  return FromIndex(true, tag, inHierarchyOrder);
}

void World::SortInHierarchyOrder(std::vector<GameObject*>& objects) const {
  if (objects.size() < 2) return;
  if (rootRankStale_) {
    rootRank_.clear();
    uint32_t rank = 0;
    for (GameObject* r : RootObjects()) rootRank_[r] = rank++;
    rootRankStale_ = false;
  }
  // A parent with many children is searched once for all of them.
  std::unordered_map<const Transform*, std::unordered_map<const Transform*, uint32_t>> bigParents;
  auto siblingIndex = [&](const Transform* parent, const Transform* child) -> uint32_t {
    const auto& ch = parent->children();
    // Up to 32 children a linear search is used; larger families get a map built once per call.
    if (ch.size() <= 32) return uint32_t(std::find(ch.begin(), ch.end(), child) - ch.begin());
    auto [it, fresh] = bigParents.try_emplace(parent);
    if (fresh)
      for (uint32_t i = 0; i < ch.size(); ++i) it->second[ch[i]] = i;
    return it->second[child];
  };
  // The visiting order is the lexicographic order of the paths of sibling places from the root.
  std::vector<std::pair<std::vector<uint32_t>, GameObject*>> keyed;
  keyed.reserve(objects.size());
  for (GameObject* g : objects) {
    std::vector<uint32_t> path;
    const Transform* t = g->transform();
    // The path is gathered from the object up to its root and then reversed. The first grandchild
    // under the third child of root 1 gets {1, 2, 0}. A parent's path is a prefix of its child's,
    // so the parent sorts first.
    for (; t->parent(); t = t->parent()) path.push_back(siblingIndex(t->parent(), t));
    auto r = rootRank_.find(t->gameObject());
    // An object whose topmost ancestor is not a scene root, such as a template, sorts after all
    // ranked ones.
    path.push_back(r == rootRank_.end() ? UINT32_MAX : r->second);
    std::reverse(path.begin(), path.end());
    keyed.emplace_back(std::move(path), g);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) objects[i] = keyed[i].second;
}

void World::SetRoot(GameObject* go, bool isRoot) {
  rootRankStale_ = true;
  auto& list = go->isTemplate_ ? templates_ : roots_;
  // From the back: an object is usually parented right after it was created as the newest root.
  auto rit = std::find(list.rbegin(), list.rend(), go);
  if (isRoot && rit == list.rend()) list.push_back(go);
  // next(rit).base() is the forward iterator to the element rit refers to; plain base() would
  // point one past it. Both branches do nothing if the list is already as asked.
  if (!isRoot && rit != list.rend()) list.erase(std::next(rit).base());
}

GameObject* World::CreateTemplate(std::string name) {
  auto* go = new GameObject(this, std::move(name), true);
  // Activate and the wake at the end of a batch both stop at an inactive object, so this keeps a
  // template from being woken.
  go->activeInHierarchy_ = false;
  Adopt(go);
  return go;
}

// Two passes keep creation order within each group while putting the objects that survive scene
// loads first.
std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (GameObject* r : roots_)
    if (r->keepOnLoad_) out.push_back(r);
  for (GameObject* r : roots_)
    if (!r->keepOnLoad_) out.push_back(r);
  return out;
}

void World::ForEachObject(const std::function<void(GameObject*)>& fn) const {
  std::vector<GameObject*> stack;
  auto roots = RootObjects();
  // Pushing in reverse makes the first root, and below the first child, come off the stack first.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    fn(g);
    // Children are read after fn has run, so children it adds to g are visited too. The stack
    // holds raw pointers, so fn must not delete g or objects still waiting.
    const auto& ch = g->transform()->children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
  }
}

GameObject* World::FindAny(std::string_view p) const {
  if (p.empty()) return nullptr;
  // A leading slash is simply dropped, so "/Canvas" has no slash left and is looked up by name at
  // any depth, not only among roots.
  if (p[0] == '/') p = p.substr(1);
  size_t slash = p.find('/');
  if (slash != std::string_view::npos) {
    std::string_view first = p.substr(0, slash);
    // For "Canvas/Briefing/OK", each root named Canvas is asked for "Briefing/OK" until one has
    // it, so several roots may share a name.
    for (GameObject* r : RootObjects()) {
      if (r->name != first || r->destroying_) continue;
      if (Transform* t = r->transform()->Find(p.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
  }
  std::vector<GameObject*> all = FindAllNamed(p, false);
  SortInHierarchyOrder(all);
  return all.empty() ? nullptr : all.front();
}

// Counts list entries: a component with both Update and LateUpdate adds 2. Nulled entries waiting
// for compaction are skipped.
size_t World::liveBehaviourCount() const {
  size_t n = 0;
  for (const auto& l : lists_)
    for (Component* c : l) n += c != nullptr;
  return n;
}

// ---- activation ----

void World::NoteForWake(GameObject* go) { batchObjects_.emplace_back(go); }

void World::EndBatch() {
  if (--batchDepth_ > 0) return;
  // Wake in hierarchy order: roots as noted, each with its subtree.
  std::vector<Ref<GameObject>> objs;
  // The depth is 0 by now, so Activate wakes at once. Swapping the list out lets an Awake open a
  // new batch without disturbing this walk.
  objs.swap(batchObjects_);
  std::function<void(GameObject*)> wake = [&](GameObject* g) {
    // An inactive object ends the descent, so its whole subtree stays asleep. An object noted
    // twice is harmless, as Activate skips components already awoken and live.
    if (!g->activeInHierarchy_ || g->destroying_) return;
    Activate(g);
    // Children are copied as Refs because an Awake may reparent or destroy siblings.
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : g->transform_->children()) kids.emplace_back(t->gameObject());
    for (auto& k : kids)
      if (GameObject* kg = k.get()) wake(kg);
  };
  for (auto& r : objs)
    if (GameObject* g = r.get()) wake(g);
}

void World::Activate(GameObject* go) {
  if (batchDepth_ > 0) {
    NoteForWake(go);
    return;
  }
  // Components may be added by Awake; index, and re-check activity after each call.
  for (size_t i = 0; i < go->components_.size(); ++i) {
    if (!go->activeInHierarchy_) return;
    Component* c = go->components_[i].get();
    if (c == go->transform_ || c->destroying_) continue;
    if (!c->awoken_) {
      // Set before the call, so activation re-entered from Awake does not run it a second time.
      c->awoken_ = true;
      c->Awake();
      if (!go->activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->live_ && !c->destroying_) {
      // The component is live and listed before OnEnable, so switching the object off from inside
      // it still gives a matching OnDisable.
      c->live_ = true;
      ComponentBecameLive(c);
      c->OnEnable();
    }
  }
}

void World::Deactivate(GameObject* go) {
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->live_) {
      c->live_ = false;
      ComponentLeftLive(c);
      c->OnDisable();
    }
  }
  // A separate pass after every OnDisable also stops sequences those callbacks started, and covers
  // components that were not live.
  for (size_t i = 0; i < go->components_.size(); ++i) scheduler_->StopAll(go->components_[i].get());
}

void World::ComponentBecameLive(Component* c) {
  uint32_t f = c->type_->callbacks;
  for (int l = 0; l < 4; ++l)
    if ((f & kListFlag[l]) && c->listIdx_[l] < 0) {
      c->listIdx_[l] = int(lists_[l].size());
      lists_[l].push_back(c);
    }
  // Start runs once in a component's life, so enabling it again later queues nothing.
  if (!c->started_) QueueStart(c);
}

void World::ComponentLeftLive(Component* c) {
  for (int l = 0; l < 4; ++l) {
    int i = c->listIdx_[l];
    if (i >= 0) {
      // The entry is nulled, not erased, because CallPerFrame may be walking this list and erasing
      // would shift the entries after it.
      lists_[l][size_t(i)] = nullptr;
      c->listIdx_[l] = -1;
      listDirty_[l] = true;
    }
  }
}

void World::QueueStart(Component* c) {
  if (c->startQueued_) return;
  c->startQueued_ = true;
  pendingStart_.emplace_back(c);
}

void World::FlushStarts() {
  // The size is read again each round, so components that a Start makes live are started in the
  // same flush.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    if (!c) continue;
    // Cleared before the checks, so a component disabled before its Start is dropped here and can
    // be queued again when it is next enabled.
    c->startQueued_ = false;
    if (c->started_ || !c->live_ || c->destroying_) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

void World::CallPerFrame(int l) {
  auto& list = lists_[l];
  // The count is fixed up front: components that join during the pass are first called in the next
  // one.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_) continue;
    switch (l) {
      case kFixed:
        c->FixedUpdate();
        break;
      case kUpdate:
        c->Update();
        break;
      case kLate:
        c->LateUpdate();
        break;
      default:
        c->OnGUI();
        break;
    }
  }
  // Closes the gaps while keeping order: [A, null, C] becomes [A, C] and C's index goes from 2 to
  // 1. The full size is used, so entries added during the pass are kept.
  if (listDirty_[l]) {
    size_t w = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i];
      if (!c) continue;
      c->listIdx_[l] = int(w);
      list[w++] = c;
    }
    list.resize(w);
    listDirty_[l] = false;
  }
}

void World::DispatchOnGUI() {
  // Tells Tick that a system has already run the pass, so Tick runs it itself only when none did.
  guiDispatched_ = true;
  CallPerFrame(kGui);
}

void World::NotifyApplicationPause(bool paused) {
  // Targets are gathered before any callback runs, since a callback may destroy objects that
  // ForEachObject still holds by raw pointer.
  std::vector<Ref<Component>> targets;
  ForEachObject([&](GameObject* g) {
    if (!g->activeInHierarchy_) return;
    for (const auto& c : g->components_)
      if (c->live_) targets.emplace_back(c.get());
  });
  for (auto& r : targets)
    if (Component* c = r.get()) c->OnApplicationPause(paused);
}

// ---- the frame ----

void World::Tick(float realDt) {
  // Written as a negation so that NaN, which fails every comparison, becomes 0 along with negative
  // values.
  if (!(realDt >= 0)) realDt = 0;
  inTick_ = true;
  guiDispatched_ = false;
  Time::frameCount++;
  Time::unscaledDeltaTime = realDt;
  // Totals are kept in double and copied out as float, so small steps are not lost to rounding
  // after a long run.
  unscaledTime_ += realDt;
  Time::unscaledTime = float(unscaledTime_);
  float scale = Time::timeScale < 0 ? 0 : Time::timeScale;
  // The clamp comes before the scale: a 1 s hitch with a maximum of 0.1 and a scale of 0.5 gives
  // 0.05.
  float dt = std::min(realDt, Time::maximumDeltaTime) * scale;
  Time::deltaTime = dt;
  time_ += dt;
  Time::time = float(time_);

  for (auto& s : systems_) s->FrameBegin();
  FlushStarts();

  fixedAcc_ += dt;
  const double fixed = Time::fixedDeltaTime;
  int steps = 0;
  // A maximum of 0.1 and a step of 0.02 allow 5 steps in a frame; the 0.5 rounds to nearest, and
  // at least one step is allowed.
  const int maxSteps = std::max(1, int(Time::maximumDeltaTime / Time::fixedDeltaTime + 0.5f));
  // The small tolerance lets a sum that rounding left just under a full step still count as one.
  while (fixed > 0 && fixedAcc_ + 1e-7 >= fixed && steps < maxSteps) {
    Time::inFixedTimeStep = true;
    Time::deltaTime = float(fixed);
    Time::fixedTime += float(fixed);
    CallPerFrame(kFixed);
    for (auto& s : systems_) s->FixedStep(float(fixed));
    fixedAcc_ -= fixed;
    ++steps;
    Time::inFixedTimeStep = false;
    // Code after the step must see the frame's delta again, not the fixed one.
    Time::deltaTime = dt;
  }
  // Drops the backlog once the cap is hit, so slow frames do not pile up debt. With the numbers
  // above and dt 0.15, five steps leave 0.05, more than one step, so it is cleared.
  if (steps == maxSteps && fixedAcc_ > fixed) fixedAcc_ = 0;

  // Starts what the fixed steps and their callbacks created, so it can take part in this frame's
  // Update.
  FlushStarts();
  CallPerFrame(kUpdate);
  for (auto& s : systems_) s->Update();
  scheduler_->ResumeDue();
  scheduler_->FireDueInvokes();
  CallPerFrame(kLate);
  for (auto& s : systems_) s->LateUpdate();
  for (auto& s : systems_) s->Render();
  if (!guiDispatched_) DispatchOnGUI();
  RunEndOfFrame();
  inTick_ = false;
}

void World::Run(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Tick(dt);
}

// ---- destroys ----

void World::Destroy(Object* o, float delay) {
  if (!o) return;
  // The delay runs on scaled time, so it stands still while timeScale is 0. The object is not
  // marked until the delay has passed.
  if (delay > 0) {
    delayedDestroys_.push_back({Time::time + delay, Ref<Object>(o)});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    if (go->destroying_) return;
    go->destroying_ = true;
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (!VZ_ASSERT(!dynamic_cast<Transform*>(c), "destroying the transform component is not allowed; destroy the object (",
                   c->name(), ")"))
      return;
    if (c->destroying_) return;
    c->destroying_ = true;
  }
  // The destroying mark hides the object from lookups at once and makes a second Destroy do
  // nothing; deletion waits for the end of the frame.
  destroyQueue_.emplace_back(o);
}

void World::RunEndOfFrame() {
  scheduler_->ResumeEndOfFrame();
  if (!delayedDestroys_.empty()) {
    std::vector<Delayed> keep;
    for (auto& d : delayedDestroys_) {
      if (!d.obj) continue;
      // With delay 0 this only queues the object, and the loop below destroys it in the same
      // frame.
      if (Time::time >= d.at) Destroy(d.obj.get(), 0);
      else keep.push_back(d);
    }
    delayedDestroys_.swap(keep);
  }
  // Repeats until empty because OnDestroy may queue more; the swap keeps the vector being walked
  // unchanged.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> q;
    q.swap(destroyQueue_);
    for (auto& r : q)
      if (Object* o = r.get()) DestroyNow(o);
  }
  if (pendingAsync_) {
    auto& a = *pendingAsync_;
    a.frames++;
    // Progress grows by 0.15 a frame and reaches the 0.9 cap on the sixth, where it waits until
    // activation is allowed.
    a.progress = std::min(0.9f, 0.15f * float(a.frames));
    if (a.progress >= 0.9f && a.allow) {
      auto st = pendingAsync_;
      // Cleared before loading, so an async load requested by an Awake in the new scene is kept
      // for later frames. The local pointer keeps the state alive.
      pendingAsync_.reset();
      DoSceneLoad(st->scene);
      st->progress = 1.0f;
      st->done = true;
    }
  }
  if (!pendingScene_.empty()) {
    std::string name;
    // Emptied first for the same reason. If an async load finished in this frame too, this scene
    // replaces it.
    name.swap(pendingScene_);
    DoSceneLoad(name);
  }
}

void World::DestroyNow(Object* o) {
  if (!o) return;
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    TearDown(go);
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (dynamic_cast<Transform*>(c)) return;
    GameObject* g = c->gameObject_;
    TearDownComponent(c);
    auto& v = g->components_;
    // The position is searched for after teardown, since OnDestroy may have changed the vector.
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i].get() == c) {
        v.erase(v.begin() + long(i));
        break;
      }
  }
}

void World::TearDownComponent(Component* c) {
  c->destroying_ = true;
  if (c->live_) {
    c->live_ = false;
    ComponentLeftLive(c);
    c->OnDisable();
  }
  // A component that was never awoken gets no OnDestroy, so the two calls stay paired.
  if (c->awoken_ && c != c->gameObject_->transform_) c->OnDestroy();
  // Comes after the callbacks, so sequences they start are stopped as well.
  scheduler_->StopAll(c);
  if (c->invokes_ > 0) scheduler_->CancelInvoke(c, "");
}

void World::TearDown(GameObject* go) {
  go->destroying_ = true;
  // Children first: a parent's OnDestroy may still look at its children but they are going too.
  std::vector<Transform*> kids = go->transform_->children();
  // Walks a copy, because each child detaches itself from this object during its own teardown.
  for (Transform* k : kids) TearDown(k->gameObject());
  for (size_t i = go->components_.size(); i-- > 0;) TearDownComponent(go->components_[i].get());
  // Only roots are listed; a child leaving with its parent needs no search.
  const bool wasRoot = go->transform_->parent() == nullptr;
  go->transform_->DetachFromParent();
  if (wasRoot) {
    rootRankStale_ = true;
    auto it = std::find(roots_.begin(), roots_.end(), go);
    if (it != roots_.end()) roots_.erase(it);
    auto tt = std::find(templates_.begin(), templates_.end(), go);
    if (tt != templates_.end()) templates_.erase(tt);
  }
  // Components are freed while the object still exists. Release deletes go, so nothing may touch
  // it afterwards.
  go->components_.clear();
  Release(go);
}

// ---- scenes ----

void World::SetSceneList(std::vector<std::string> names) { sceneList_ = std::move(names); }

static bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Returns the list's own spelling, so a request for "menu" finds "Menu" and later comparisons can
// be exact.
std::string World::CanonicalSceneName(std::string_view name) const {
  for (const auto& s : sceneList_)
    if (EqualsNoCase(s, name)) return s;
  return "";
}

bool World::LoadScene(std::string_view name) {
  std::string c = CanonicalSceneName(name);
  if (c.empty()) {
    LogError("Scene '", name, "' couldn't be loaded because it is not in the scene list; staying in '", activeScene_, "'");
    return false;
  }
  // A later request in the same frame overwrites this one, so the last wins.
  pendingScene_ = c;
  return true;
}

AsyncOperation World::LoadSceneAsync(std::string_view name) {
  AsyncOperation op;
  std::string c = CanonicalSceneName(name);
  if (c.empty()) {
    LogError("Scene '", name, "' couldn't be loaded because it is not in the scene list; staying in '", activeScene_, "'");
    return op;
  }
  op.state_ = std::make_shared<AsyncOperationState>();
  op.state_->scene = c;
  // There is one slot for async loads, and a new request takes it.
  pendingAsync_ = op.state_;
  return op;
}

bool World::LoadSceneNow(std::string_view name) {
  std::string c = CanonicalSceneName(name);
  if (c.empty()) {
    // Fixture scenes outside the list may still be loaded by tools and tests.
    c = std::string(name);
  }
  DoSceneLoad(c);
  return activeScene_ == c;
}

void World::DoSceneLoad(const std::string& name) {
  for (auto& s : systems_) s->SceneUnloading();
  // Copied because TearDown erases from roots_.
  std::vector<GameObject*> roots = roots_;
  for (GameObject* r : roots)
    if (!r->keepOnLoad_) TearDown(r);
  // Refs to components just torn down are empty now and are dropped; survivors keep their place in
  // the queue for Start.
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](const Ref<Component>& r) { return !r; }),
                      pendingStart_.end());
  bool ok = false;
  std::string loaded = name;
  {
    Batch batch(*this);
    if (builder_) ok = builder_(*this, name);
    else LogError("No scene builder: cannot load '", name, "'");
    // Runs only when the requested scene failed and fallback is on, trying the list in order until
    // one builds.
    for (size_t i = 0; !ok && builder_ && sceneFallback_ && i < sceneList_.size(); ++i) {
      if (sceneList_[i] == name) continue;
      ok = builder_(*this, sceneList_[i]);
      if (ok) {
        loaded = sceneList_[i];
        // Said plainly: the reasons, if any, were logged by the builder.
        Log("Scene '", name, "' could not be opened; opening '", loaded, "' instead");
      }
    }
    // Roots created by the builder are woken in order when the batch closes.
    for (GameObject* r : roots_)
      if (!r->keepOnLoad_) NoteForWake(r);
  }
  if (!ok) LogError("Scene '", name, "' failed to load; the scene is empty");
  activeScene_ = loaded;
  Log("Scene loaded: ", loaded);
  // The batch has closed by now, so Awake and OnEnable of the new objects have run before systems
  // are told.
  for (auto& s : systems_) s->SceneLoaded(loaded);
}

bool SceneManager::LoadScene(int buildIndex) {
  World* w = World::Current();
  const auto& list = w->sceneList();
  // The sign is tested first, so the cast to size_t only sees non-negative values.
  if (buildIndex < 0 || size_t(buildIndex) >= list.size()) {
    LogError("Scene index ", buildIndex, " is not in the scene list");
    return false;
  }
  return w->LoadScene(list[size_t(buildIndex)]);
}

int SceneManager::ActiveSceneIndex() {
  World* w = World::Current();
  const auto& list = w->sceneList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == w->activeSceneName()) return int(i);
  // Reached when the active scene is not in the list, for instance one opened through
  // LoadSceneNow.
  return -1;
}

}  // namespace vz
