// Registering types: component and record types, their fields and their operations by name, into the
// core's type registry (engine/core/TypeInfo.h).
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
#include "engine/core/TypeInfo.h"

namespace vz {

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
