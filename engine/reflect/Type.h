// The type registry: component and record types, their fields and their operations by name.
//
// Registration sits beside the class, in its .cpp:
//
//   VZ_REFLECT(QuestManager) {
//     VZ_FIELD(infoBox);
//     VZ_FIELD(speed);
//     t.Op("Hit", &QuestManager::Hit);
//     t.Static("count", &QuestManager::count);   // class-wide field, reset for each new World
//   }
//
// Content, buttons, Invoke, SendMessage, animation events and the automation runner all go through it.
#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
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
template <class T>
struct MemberFnTraits;
template <class C, class R>
struct MemberFnTraits<R (C::*)()> {
  using Ret = R;
  using Arg = void;
};
template <class C, class R, class A>
struct MemberFnTraits<R (C::*)(A)> {
  using Ret = R;
  using Arg = A;
};

template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_void_v<A>) return ArgKind::None;
  else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view> || std::is_same_v<D, const char*>)
    return ArgKind::String;
  else if constexpr (std::is_same_v<D, Vec3>) return ArgKind::Vector;
  else if constexpr (std::is_pointer_v<D>) return ArgKind::Object;
  else static_assert(sizeof(A) == 0, "operations take no argument or one int, float, string, bool, Vec3 or object");
}

void StartOwnedCoroutine(Component* self, Coroutine co, const std::string& name);
// Turns an object argument into the pointer type an operation takes (GameObject* or a component on it).
template <class P>
P ObjectArgAs(GameObject* o);
}  // namespace detail

template <class T>
const Codec& CodecFor();

namespace detail {
template <class F>
constexpr auto RangeCheckFor() -> bool (*)(const void*, double, double) {
  if constexpr (std::is_same_v<F, Vec3>) {
    return [](const void* p, double lo, double hi) {
      const Vec3& v = *static_cast<const Vec3*>(p);
      for (double x : {double(v.x), double(v.y), double(v.z)})
        if (!std::isfinite(x) || x < lo || x > hi) return false;
      return true;
    };
  } else if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) {
    return [](const void* p, double lo, double hi) {
      double x = double(*static_cast<const F*>(p));
      return std::isfinite(x) && x >= lo && x <= hi;
    };
  } else {
    return nullptr;
  }
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  using Owner = T;
  explicit TypeBuilder(TypeInfo& t) : t_(t) {}

  template <class F>
  TypeBuilder& Field(const char* name, F T::*member) {
    FieldInfo f;
    f.name = name;
    f.codec = &CodecFor<F>();
    if constexpr (std::is_base_of_v<Component, T>)
      f.access = [member](void* self) -> void* { return &(static_cast<T*>(static_cast<Component*>(self))->*member); };
    else f.access = [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); };
    f.inRange = detail::RangeCheckFor<F>();
    t_.fields.push_back(std::move(f));
    return *this;
  }

  // Bounds for the field registered last (a number or a vector): content and scripts that set it
  // outside them, or to a value that is not finite, are refused.
  TypeBuilder& Range(double lo, double hi) {
    FieldInfo& f = t_.fields.back();
    f.ranged = f.inRange != nullptr;
    f.lo = lo;
    f.hi = hi;
    return *this;
  }

  template <class Fn>
  TypeBuilder& Op(const char* name, Fn fn) {
    using Tr = detail::MemberFnTraits<Fn>;
    OpInfo op;
    op.name = name;
    op.arg = detail::ArgKindOf<typename Tr::Arg>();
    op.call = [fn, n = std::string(name)](Component* c, const Arg& a) {
      T* self = static_cast<T*>(c);
      auto invoke = [&]() -> decltype(auto) {
        using A = typename Tr::Arg;
        if constexpr (std::is_void_v<A>) return (self->*fn)();
        else {
          using D = std::remove_cvref_t<A>;
          if constexpr (std::is_same_v<D, bool>) return (self->*fn)(a.b);
          else if constexpr (std::is_enum_v<D>) return (self->*fn)(static_cast<D>(a.i));
          else if constexpr (std::is_integral_v<D>) return (self->*fn)(static_cast<D>(a.i));
          else if constexpr (std::is_floating_point_v<D>) return (self->*fn)(static_cast<D>(a.f));
          else if constexpr (std::is_same_v<D, const char*>) return (self->*fn)(a.s.c_str());
          else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return (self->*fn)(a.s);
          else if constexpr (std::is_same_v<D, Vec3>) return (self->*fn)(a.v);
          else return (self->*fn)(detail::ObjectArgAs<D>(a.obj));
        }
      };
      if constexpr (std::is_same_v<typename Tr::Ret, Coroutine>) detail::StartOwnedCoroutine(c, invoke(), n);
      else invoke();
    };
    t_.ops.push_back(std::move(op));
    return *this;
  }

  template <class F>
  TypeBuilder& Static(const char* name, F* field) {
    FieldInfo f;
    f.name = name;
    f.codec = &CodecFor<F>();
    f.access = [field](void*) -> void* { return field; };
    t_.statics.push_back(std::move(f));
    TypeRegistry::AddStaticReset([field, initial = F(*field)] { *field = initial; });
    return *this;
  }

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    t_.base = &TypeOf<B>();
    return *this;
  }

 private:
  TypeInfo& t_;
};

namespace detail {
template <class T>
void FillTypeInfo(TypeInfo& t);
}

template <class T>
TypeInfo& TypeOf() {
  static TypeInfo* info = [] {
    auto* t = new TypeInfo();
    detail::FillTypeInfo<T>(*t);
    return t;
  }();
  return *info;
}

template <class T>
struct Registrar {
  Registrar(const char* name, void (*reflect)(TypeBuilder<T>&)) {
    TypeInfo& t = TypeOf<T>();
    t.name = name;
    t.registered = true;
    TypeBuilder<T> b(t);
    reflect(b);
    TypeRegistry::Add(&t);
  }
};

// Inside a registration block: registers the field under its own name, so the name is written once.
#define VZ_FIELD(member) t.Field(#member, &std::remove_reference_t<decltype(t)>::Owner::member)

#define VZ_CAT2(a, b) a##b
#define VZ_CAT(a, b) VZ_CAT2(a, b)
// Registers type T under its own name; the block that follows fills in fields and operations.
#define VZ_REFLECT(T) VZ_REFLECT_NAMED(T, #T)
#define VZ_REFLECT_NAMED(T, NAME)                                                                  \
  static void VZ_CAT(vz_reflect_, __LINE__)(::vz::TypeBuilder<T> & t);                             \
  static ::vz::Registrar<T> VZ_CAT(vz_registrar_, __LINE__)(NAME, &VZ_CAT(vz_reflect_, __LINE__)); \
  static void VZ_CAT(vz_reflect_, __LINE__)([[maybe_unused]] ::vz::TypeBuilder<T> & t)

}  // namespace vz
