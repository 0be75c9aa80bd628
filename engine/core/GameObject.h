// GameObject: a named, tagged, layered scene object with a transform and components.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace vz {

class World;
class GameObject;
void DontDestroyOnLoad(GameObject* o);
GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation, Transform* parent);

// An object's name or tag. It reads as a std::string; assigning one tells the object's world, which
// keeps every name and tag indexed so that finding by either walks no scene (a district has some
// forty thousand objects). Changing one in place would pass the index by, so those calls are gone.
class IndexedString : public std::string {
 public:
  IndexedString(const IndexedString&) = delete;
  IndexedString& operator=(const IndexedString& v) { return Set(std::string(v)); }
  IndexedString& operator=(const std::string& v) { return Set(std::string(v)); }
  IndexedString& operator=(std::string&& v) { return Set(std::move(v)); }
  IndexedString& operator=(std::string_view v) { return Set(std::string(v)); }
  IndexedString& operator=(const char* v) { return Set(std::string(v)); }
  const std::string& str() const { return *this; }

  template <class... A>
  void append(A&&...) = delete;
  template <class... A>
  void assign(A&&...) = delete;
  template <class... A>
  void insert(A&&...) = delete;
  template <class... A>
  void erase(A&&...) = delete;
  template <class... A>
  void replace(A&&...) = delete;
  template <class... A>
  void resize(A&&...) = delete;
  template <class A>
  void operator+=(A&&) = delete;
  template <class A>
  void push_back(A&&) = delete;
  void pop_back() = delete;
  void clear() = delete;
  void swap(std::string&) = delete;

 private:
  friend class GameObject;
  IndexedString(GameObject* owner, bool isTag, std::string v) : std::string(std::move(v)), owner_(owner), isTag_(isTag) {}
  IndexedString& Set(std::string v);
  GameObject* owner_;
  bool isTag_;
};

class GameObject final : public Object {
 public:
  // Creates an object in the current world's scene, active, at the origin; the world owns it.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  IndexedString name{this, false, "GameObject"};
  IndexedString tag{this, true, "Untagged"};
  int layer = 0;

  Transform* transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Components. AddComponent on an active object runs Awake and OnEnable at once.
  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* GetComponent() const;
  Component* GetComponent(const TypeInfo& type) const;
  Component* GetComponent(std::string_view typeName) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the operation on every component that has it; a component without it ignores it.
  // Inactive objects get no messages.
  void SendMessage(std::string_view operation, const Arg& arg = {}) const;
  // The same for this object and all its children.
  void BroadcastMessage(std::string_view operation, const Arg& arg = {}) const;

  // Finding (active objects only, as a game expects).
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Marked objects (with their children) survive scene loads.
  bool keepOnLoad() const { return keepOnLoad_; }
  // A template object is never part of a scene: it is only copied by Instantiate.
  bool isTemplate() const { return isTemplate_; }
  World* world() const { return world_; }
  bool isDestroying() const { return destroying_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  friend void DontDestroyOnLoad(GameObject*);
  friend GameObject* Instantiate(const GameObject*, const Vec3&, const Quat&, Transform*);
  friend class IndexedString;
  GameObject(World* w, std::string name, bool isTemplate);
  void AttachComponent(Component* c);
  void UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed);

  World* world_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool keepOnLoad_ = false;
  bool isTemplate_ = false;
  bool destroying_ = false;
  // Places in the world's name and tag index.
  uint32_t nameSlot_ = 0, tagSlot_ = 0;
};

// Destroys an object (with its children) or a component at the end of the frame, or after a delay
// in scaled time.
void Destroy(Object* o);
void Destroy(Object* o, float delaySeconds);
template <class T>
void Destroy(const Ref<T>& r) {
  Destroy(r.get());
}
// At once; for tools and tests, never from a component's own callbacks.
void DestroyImmediate(Object* o);
// Marks an object (and its children) to survive scene loads; moves it to the root.
void DontDestroyOnLoad(GameObject* o);
// Copies an object and its children, their components and field values; handles inside the copied
// tree point at the copies. The copy is named "<name>(Clone)".
GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation, Transform* parent);
inline GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation) {
  return Instantiate(original, position, rotation, nullptr);
}
GameObject* Instantiate(const GameObject* original, Transform* parent);
// Finds the first active component of a type in the scene.
template <class T>
T* FindObjectOfType();
template <class T>
std::vector<T*> FindObjectsOfType();

// ---- templates ----

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  static_assert(!std::is_same_v<T, Transform>, "every object has one transform");
  T* c = new T();
  c->type_ = &TypeOf<T>();
  AttachComponent(c);
  return c;
}

template <class T>
T* GameObject::GetComponent() const {
  if constexpr (std::is_same_v<T, Transform>) return transform_;
  for (const auto& c : components_)
    if (auto* p = dynamic_cast<T*>(c.get()); p && !c->destroying_) return p;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* p = dynamic_cast<T*>(c.get()); p && !c->destroying_) out.push_back(p);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* p = GetComponent<T>()) return p;
  for (Transform* ch : transform_->children())
    if (T* p = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return p;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* p : GetComponents<T>()) out.push_back(p);
  for (Transform* ch : transform_->children())
    for (T* p : ch->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(p);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* p = t->gameObject()->GetComponent<T>()) return p;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
  return gameObject_->GetComponentInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

namespace detail {
template <class P>
P ObjectArgAs(GameObject* o) {
  using T = std::remove_pointer_t<P>;
  if constexpr (std::is_same_v<std::remove_cv_t<T>, GameObject>) return o;
  else if constexpr (std::is_same_v<std::remove_cv_t<T>, Transform>) return o ? o->transform() : nullptr;
  else return o ? o->GetComponent<std::remove_cv_t<T>>() : nullptr;
}
}  // namespace detail

}  // namespace vz
