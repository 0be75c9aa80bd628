// Component: the base of every behaviour attached to a GameObject, with its lifecycle,
// timed sequences, delayed calls by name and messages.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace vz {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ControllerColliderHit;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const TypeInfo& type() const { return *type_; }

  // The component's own switch; a disabled component gets no per-frame calls.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Destroy was called and the frame has not ended yet.
  bool isDestroying() const { return destroying_; }

  // The owning object's name, tag and a shortcut to its components.
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Lifecycle. Awake when the object first becomes active; OnEnable/OnDisable on each change;
  // Start once before the first Update of an enabled component.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Immediate-mode interface pass, drawn after the 3D view and the canvases.
  virtual void OnGUI() {}
  virtual void OnApplicationPause(bool paused) {}

  // Physics callbacks, delivered after each fixed step to the components of both objects.
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& c) {}
  virtual void OnCollisionExit(const Collision& c) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit& hit) {}

  // Timed sequences owned by this component: stopped when its object is deactivated or destroyed.
  // The sequence runs at once up to its first wait.
  CoroutineId StartCoroutine(Coroutine co, std::string_view name = {});
  // Starts the operation of that name, which must return a Coroutine.
  CoroutineId StartCoroutine(std::string_view operationName);
  void StopCoroutine(CoroutineId id);
  void StopCoroutine(std::string_view name);
  void StopAllCoroutines();
  int runningCoroutines() const { return coroutines_; }

  // Calls an operation by name after a delay in scaled time, and then every `rate` seconds.
  void Invoke(std::string_view operation, float delay);
  void InvokeRepeating(std::string_view operation, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;
  bool IsInvoking() const;

  // Calls the operation on every component of this object that has it.
  void SendMessage(std::string_view operation, const Arg& arg = {}) const;

 private:
  friend class GameObject;
  friend class World;
  friend class Scheduler;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran without a matching OnDisable
  bool startQueued_ = false;
  bool destroying_ = false;
  int coroutines_ = 0;
  int invokes_ = 0;
  int listIdx_[4] = {-1, -1, -1, -1};
};

namespace detail {
std::string Demangle(const char* mangled);
template <class T>
void FillTypeInfo(TypeInfo& t) {
  t.name = Demangle(typeid(T).name());
  if constexpr (std::is_base_of_v<Component, T>) {
    t.isComponent = true;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      t.create = [] { return static_cast<Component*>(new T()); };
    t.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    uint32_t f = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) f |= kHasFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) f |= kHasUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) f |= kHasLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) f |= kHasOnGUI;
    t.callbacks = f;
  }
}
}  // namespace detail

}  // namespace vz
