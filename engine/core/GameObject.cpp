// GameObject: activity, components, messages, finding.
#include "engine/core/GameObject.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace vz {

// Content names the transform like any component; it has no registered fields (the runner and the
// loader know its properties), so it is registered here without a registration block.
[[maybe_unused]] static const bool kTransformRegistered = [] {
  TypeInfo& t = TypeOf<Transform>();
  t.name = "Transform";
  t.registered = true;
  TypeRegistry::Add(&t);
  return true;
}();

namespace {
// Takes the list by value because it filters and sorts it. The sort makes the winner among several
// active matches depend on hierarchy order, not on the order in which the index returned them.
GameObject* FirstActive(std::vector<GameObject*> v, const World& w) {
  std::erase_if(v, [](GameObject* g) { return !g->activeInHierarchy(); });
  w.SortInHierarchyOrder(v);
  return v.empty() ? nullptr : v.front();
}
}  // namespace

// Builds the transform by hand instead of through AttachComponent, with awoken_ already set so no
// Awake is owed to it. The initial name and tag bypass IndexedString::Set, so both are indexed
// here, false for the name and true for the tag. An object without a world is not indexed.
GameObject::GameObject(World* w, std::string n, bool isTemplate)
    : name(this, false, std::move(n)), world_(w), isTemplate_(isTemplate) {
  transform_ = new Transform();
  transform_->gameObject_ = this;
  transform_->type_ = &TypeOf<Transform>();
  transform_->awoken_ = true;
  components_.emplace_back(transform_);
  if (world_) {
    world_->Index(this, false);
    world_->Index(this, true);
  }
}

// The old entry must leave the index while the string still holds the old text. Renaming "Door" to
// "Gate" unindexes "Door", assigns, then indexes "Gate". Assigning an equal value leaves the index
// untouched.
IndexedString& IndexedString::Set(std::string v) {
  if (std::string_view(v) == std::string_view(*this)) return *this;
  World* w = owner_->world_;
  if (w) w->Unindex(owner_, isTag_);
  std::string::operator=(std::move(v));
  if (w) w->Index(owner_, isTag_);
  return *this;
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string n, Transform* parent) {
  World* w = World::Current();
  if (!VZ_ASSERT(w, "GameObject::Create needs a World")) return nullptr;
  auto* go = new GameObject(w, std::move(n), false);
  go->activeInHierarchy_ = true;
  w->Adopt(go);
  if (parent) go->transform_->SetParent(parent, false);
  return go;
}

// Only updates flags and collects the objects that changed, parents before children; no callback
// runs here. An object whose own switch is off stays inactive when its parent turns on, so it is
// not collected and its children stay off too.
void GameObject::UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
  bool now = parentActive && activeSelf_ && !isTemplate_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    changed.push_back(this);
  }
  for (Transform* c : transform_->children()) c->gameObject()->UpdateActiveInHierarchy(now, changed);
}

// Under an inactive parent only activeSelf_ changes: nothing is collected and no callback runs.
// The new state takes effect once the parent becomes active.
void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  if (isTemplate_ || !world_) return;
  Transform* p = transform_->parent();
  bool parentActive = p ? p->gameObject()->activeInHierarchy() : true;
  std::vector<GameObject*> changed;
  UpdateActiveInHierarchy(parentActive, changed);
  for (GameObject* g : changed) {
    // The flag is read again for each object because a callback earlier in this loop may have
    // switched it once more.
    if (g->activeInHierarchy_) world_->Activate(g);
    else world_->Deactivate(g);
  }
}

void GameObject::AttachComponent(Component* c) {
  c->gameObject_ = this;
  components_.emplace_back(c);
  if (isTemplate_ || !world_ || !activeInHierarchy_) return;
  // During a batch the object is only noted, so Awake does not run before the code that opened the
  // batch has finished setting it up.
  if (world_->batching()) {
    world_->NoteForWake(this);
    return;
  }
  c->awoken_ = true;
  c->Awake();
  // Awake may have deactivated the object, disabled or destroyed this component, or already made
  // it live by toggling activity, so all of these are tested again. live_ is set before OnEnable
  // so that a nested activation does not enable it twice.
  if (activeInHierarchy_ && c->enabled_ && !c->live_ && !c->destroying_) {
    c->live_ = true;
    world_->ComponentBecameLive(c);
    c->OnEnable();
  }
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.isComponent || !type.create) {
    LogError("Cannot add ", type.name, " to ", name, ": not a component type that can be created");
    return nullptr;
  }
  if (&type == &TypeOf<Transform>()) return transform_;
  Component* c = type.create();
  // Set before attaching, since Awake may run inside AttachComponent and needs type() to work.
  c->type_ = &type;
  AttachComponent(c);
  return c;
}

// The registered type relation is tried on every component before the dynamic type, so a
// registered match later in the list wins over an earlier one that matches only by its C++ class.
Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (!c->destroying_ && c->type_->IsA(type)) return c.get();
  // A type known only by its C++ class (not registered under a base) still answers by dynamic type.
  for (const auto& c : components_)
    if (!c->destroying_ && type.isInstance && type.isInstance(c.get())) return c.get();
  return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  const TypeInfo* t = TypeRegistry::Find(typeName);
  return t ? GetComponent(*t) : nullptr;
}

void GameObject::SendMessage(std::string_view operation, const Arg& arg) const {
  if (!activeInHierarchy_) return;
  // Handlers may add or remove components; walk handles, not the live vector.
  std::vector<Ref<Component>> targets;
  targets.reserve(components_.size());
  for (const auto& c : components_) targets.emplace_back(c.get());
  for (auto& r : targets) {
    Component* c = r.get();
    // An earlier handler may have destroyed this target: its handle then yields null, or the
    // component is still there but marked.
    if (!c || c->destroying_) continue;
    const OpInfo* op = c->type_->FindOp(operation);
    if (!op) continue;
    Arg a;
    // An argument that cannot be converted skips only this component; the others still get the
    // message. The log key joins type and operation, so each such pair is reported once.
    if (!arg.ConvertTo(op->arg, a)) {
      LogOnce(Str("msgarg:", c->type_->name, ".", operation), "Message ", operation, " to ", c->type_->name, " expects ",
              ArgKindName(op->arg), ", got ", ArgKindName(arg.kind));
      continue;
    }
    op->call(c, a);
  }
}

void GameObject::BroadcastMessage(std::string_view operation, const Arg& arg) const {
  if (!activeInHierarchy_) return;
  SendMessage(operation, arg);
  // Children are gathered after this object's own handlers have run, so a child added by one of
  // them is included. Handles cover children destroyed by a sibling's handler, and each child
  // tests its own activity.
  std::vector<Ref<GameObject>> kids;
  for (Transform* c : transform_->children()) kids.emplace_back(c->gameObject());
  for (auto& k : kids)
    if (GameObject* g = k.get()) g->BroadcastMessage(operation, arg);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  World* w = World::Current();
  if (!w) return nullptr;
  // A path starts at a root: "/Town/House/Door" loses its leading slash, "Town" is matched against
  // the roots and "House/Door" is looked up below it. If one root named "Town" gives no active
  // match, the next root of that name is tried.
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view p = nameOrPath;
    if (!p.empty() && p[0] == '/') p = p.substr(1);
    size_t slash = p.find('/');
    std::string_view first = p.substr(0, slash);
    for (GameObject* r : w->RootObjects()) {
      if (r->name != first) continue;
      Transform* t = r->transform()->Find(p.substr(slash + 1));
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
  }
  return FirstActive(w->FindAllNamed(nameOrPath, false), *w);
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  World* w = World::Current();
  if (!w) return nullptr;
  return FirstActive(w->FindAllTagged(t, false), *w);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  World* w = World::Current();
  if (!w) return out;
  out = w->FindAllTagged(t, false);
  std::erase_if(out, [](GameObject* g) { return !g->activeInHierarchy(); });
  w->SortInHierarchyOrder(out);
  return out;
}

void Destroy(Object* o) {
  if (o && World::Current()) World::Current()->Destroy(o, 0);
}
void Destroy(Object* o, float delay) {
  if (o && World::Current()) World::Current()->Destroy(o, delay);
}
void DestroyImmediate(Object* o) {
  if (o && World::Current()) World::Current()->DestroyNow(o);
}

void DontDestroyOnLoad(GameObject* o) {
  if (!o || o->isTemplate()) return;
  // The mark only spreads downwards, so the object must first leave a parent that may not survive
  // the load.
  if (o->transform()->parent()) o->transform()->SetParent(nullptr, true);
  std::vector<GameObject*> stack{o};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // This marks the children present now; one attached later is not marked by this call.
    g->keepOnLoad_ = true;
    if (g->world_) g->world_->rootRankStale_ = true;
    for (Transform* c : g->transform()->children()) stack.push_back(c->gameObject());
  }
}

}  // namespace vz
