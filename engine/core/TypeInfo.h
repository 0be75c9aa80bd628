// The type registry's records: component and record types, their fields and operations by name, and the
// argument an operation is called with. The core keeps them (components know their type, Invoke and
// SendMessage call by name, Instantiate copies fields); registration blocks and field codecs are
// engine/reflect's (engine/reflect/Reflect.h).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"

namespace vz {

class Component;
class GameObject;
class Codec;

// The argument of an operation called by name.
enum class ArgKind { None, Int, Float, String, Bool, Object, Vector };
const char* ArgKindName(ArgKind k);

struct Arg {
  ArgKind kind = ArgKind::None;
  int i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  GameObject* obj = nullptr;
  Vec3 v{0, 0, 0};

  static Arg None() { return {}; }
  static Arg Int(int x) {
    Arg a;
    a.kind = ArgKind::Int;
    a.i = x;
    a.f = float(x);
    return a;
  }
  static Arg Float(float x) {
    Arg a;
    a.kind = ArgKind::Float;
    a.f = x;
    a.i = int(x);
    return a;
  }
  static Arg Bool(bool x) {
    Arg a;
    a.kind = ArgKind::Bool;
    a.b = x;
    a.i = x;
    return a;
  }
  static Arg String(std::string x) {
    Arg a;
    a.kind = ArgKind::String;
    a.s = std::move(x);
    return a;
  }
  static Arg Object(GameObject* o) {
    Arg a;
    a.kind = ArgKind::Object;
    a.obj = o;
    return a;
  }
  static Arg Vector(Vec3 x) {
    Arg a;
    a.kind = ArgKind::Vector;
    a.v = x;
    return a;
  }
  // Converts to what an operation takes; false when it cannot (a string to an int, say).
  bool ConvertTo(ArgKind want, Arg& out) const;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // self is the Component*; a Coroutine result is started on the component.
  std::function<void(Component* self, const Arg&)> call;
};

struct FieldInfo {
  std::string name;
  const Codec* codec = nullptr;
  // From the owner (Component* for components, the record itself for records) to the field.
  std::function<void*(void* self)> access;
  // Bounds a number or vector field's value must keep (each component of a vector); set with Range().
  bool ranged = false;
  double lo = 0, hi = 0;
  // For number and vector fields: whether the value at the field is finite and inside [lo, hi].
  bool (*inRange)(const void* field, double lo, double hi) = nullptr;
  // Empty when the value at the field keeps its bounds, else what is wrong with it.
  std::string CheckRange(const void* field) const;
};

// Which per-frame callbacks a component type overrides, so the world only calls those.
enum CallbackFlags : uint32_t {
  kHasFixedUpdate = 1,
  kHasUpdate = 2,
  kHasLateUpdate = 4,
  kHasOnGUI = 8,
};

struct TypeInfo {
  std::string name;
  bool isComponent = false;
  bool registered = false;
  const TypeInfo* base = nullptr;
  uint32_t callbacks = 0;
  std::function<Component*()> create;                // components that can be added by name
  std::function<bool(const Component*)> isInstance;  // dynamic type test (this type or derived)
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::vector<FieldInfo> statics;  // class-wide fields; access(nullptr)

  // Searches this type, then its bases.
  const FieldInfo* FindField(std::string_view n) const;
  const OpInfo* FindOp(std::string_view n) const;
  const FieldInfo* FindStatic(std::string_view n) const;
  bool IsA(const TypeInfo& other) const;
  // Every field of this type and its bases, bases first.
  std::vector<const FieldInfo*> AllFields() const;
};

class TypeRegistry {
 public:
  static const TypeInfo* Find(std::string_view name);
  static const std::vector<TypeInfo*>& All();
  static void Add(TypeInfo* t);
  // Runs every registered reset of class-wide fields (a new World is a fresh process).
  static void ResetStatics();
  static void AddStaticReset(std::function<void()> f);
};

template <class T>
TypeInfo& TypeOf();

namespace detail {
// Fills in what the compiler knows of T: its name, whether it is a component, how to make one, which
// per-frame callbacks it overrides (engine/core/Component.h).
template <class T>
void FillTypeInfo(TypeInfo& t);
// Starts a sequence an operation returned on the component that was called.
void StartOwnedCoroutine(Component* self, Coroutine co, const std::string& name);
}  // namespace detail

template <class T>
TypeInfo& TypeOf() {
  static TypeInfo* info = [] {
    auto* t = new TypeInfo();
    detail::FillTypeInfo<T>(*t);
    return t;
  }();
  return *info;
}

}  // namespace vz
