// Typed by-name links: a link to a component whose header the caller may not include.
//
// Each link is declared once, as a constant beside the component it names (that folder's *Links.h, or
// game/base/EngineLinks.h for the engine's kit components), with the type, the member and its kind.
// Every declaration is recorded, and one test (tests/game/links) resolves them all against the
// registered types, fields and operations: a misspelt or missing target fails that test, not a run.
// At run time a link behaves as the engine's by-name lookups do (engine/reflect/Links.h): a target
// not in the build is skipped with one log line.
#pragma once
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/Type.h"

namespace glink {

enum class Kind { Type, Op, BoolField, IntField, ObjectField, StaticBool, StaticInt };

// One declared link, as the link test sees it.
struct Declared {
  const char* type;
  const char* member;  // empty for a type link
  Kind kind;
  vz::ArgKind arg;  // the operation's argument
};
// Every link declared in the program, in the order of declaration.
const std::vector<Declared>& All();

namespace detail {
void Record(const char* type, const char* member, Kind kind, vz::ArgKind arg = vz::ArgKind::None);
}

// A component type by name.
class Type {
 public:
  explicit Type(const char* typeName) : name(typeName) { detail::Record(typeName, "", Kind::Type); }
  // The component of this type on the object, or nullptr.
  vz::Component* On(const vz::GameObject* go) const;
  // The same on the object or below it (heroes carry theirs on child models).
  vz::Component* OnOrBelow(const vz::GameObject* go) const;
  // The first active, enabled component of this type in the scene, or nullptr.
  vz::Component* InScene() const;
  const char* name;
};

// An operation of a component type, with the kind of argument it takes.
class Op {
 public:
  Op(const char* typeName, const char* op, vz::ArgKind takes = vz::ArgKind::None) : type(typeName), name(op), arg(takes) {
    detail::Record(typeName, op, Kind::Op, takes);
  }
  // Calls it; false (logged once) when the component is missing or has no such operation.
  bool Call(vz::Component* c, const vz::Arg& a = {}) const;
  // Finds the component of the link's type on the object and calls it.
  bool CallOn(const vz::GameObject* go, const vz::Arg& a = {}) const;
  // The first component on the object that has this operation, whatever its type (markers of
  // several kinds answer the same call), or nullptr.
  vz::Component* AnyWith(const vz::GameObject* go) const;
  const char* type;
  const char* name;
  vz::ArgKind arg;
};

// A bool or int field of a component type.
template <class T>
class Field {
 public:
  Field(const char* typeName, const char* field) : type(typeName), name(field) {
    detail::Record(typeName, field, std::is_same_v<T, bool> ? Kind::BoolField : Kind::IntField);
  }
  // The field on that component; nullptr when there is no component or no such field of that kind.
  T* Of(vz::Component* c) const;
  const char* type;
  const char* name;
};

// A handle field (to an object, a transform or a component). A link may name several types that
// carry the same field (every minimap marker has a `target`); it works on any component with it.
class ObjectField {
 public:
  ObjectField(std::initializer_list<const char*> types, const char* field) : name(field) {
    for (const char* t : types) detail::Record(t, field, Kind::ObjectField);
    type = *types.begin();
  }
  ObjectField(const char* t, const char* field) : ObjectField({t}, field) {}
  // The object the field points at; nullptr when unset or when the component has no such field.
  vz::GameObject* Of(const vz::Component* c) const;
  // Whether the component has the field.
  bool On(const vz::Component* c) const;
  // Points the field at `target`; false when the component has no such field or the target does not fit.
  bool Set(vz::Component* c, vz::GameObject* target) const;
  const char* type;
  const char* name;
};

// A class-wide bool or int field.
template <class T>
class Static {
 public:
  Static(const char* typeName, const char* field) : type(typeName), name(field) {
    detail::Record(typeName, field, std::is_same_v<T, bool> ? Kind::StaticBool : Kind::StaticInt);
  }
  // The field; nullptr (logged once) when the type or the field is not in the build.
  T* Get() const;
  const char* type;
  const char* name;
};

template <>
bool* Field<bool>::Of(vz::Component* c) const;
template <>
int* Field<int>::Of(vz::Component* c) const;
template <>
bool* Static<bool>::Get() const;
template <>
int* Static<int>::Get() const;

}  // namespace glink
