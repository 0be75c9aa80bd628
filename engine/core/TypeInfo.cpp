// The type registry and the records it keeps.
#include "engine/core/TypeInfo.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace vz {

// Holds the process-wide table of type records and answers name lookups on them. Each record
// points to its base, so field, operation, static and subtype queries walk that chain upwards and
// stop at the first match. Arguments for operations called by name are converted between kinds
// here, and a pair with no conversion is refused. The table also keeps the reset functions for
// class-wide fields, which run when a World is constructed.
const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "an integer";
    case ArgKind::Float:
      return "a number";
    case ArgKind::String:
      return "a string";
    case ArgKind::Bool:
      return "true or false";
    case ArgKind::Object:
      return "an object";
    case ArgKind::Vector:
      return "a vector";
  }
  return "?";
}

// On false, out still carries the wanted kind with an unconverted value, so the result must be
// checked before out is used. out must not be the source itself, because kind is read after
// out.kind is written.
bool Arg::ConvertTo(ArgKind want, Arg& out) const {
  out = *this;
  out.kind = want;
  if (want == kind) return true;
  switch (want) {
    case ArgKind::None:
      return true;
    case ArgKind::Int:
      if (kind == ArgKind::Float) {
        // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
        out.i = int(f);
        return true;
      }
      if (kind == ArgKind::Bool) {
        out.i = b ? 1 : 0;
        return true;
      }
      if (kind == ArgKind::None) {
        out.i = 0;
        return true;
      }
      return false;
    case ArgKind::Float:
      if (kind == ArgKind::Int) {
        out.f = float(i);
        return true;
      }
      if (kind == ArgKind::None) {
        out.f = 0;
        return true;
      }
      return false;
    case ArgKind::Bool:
      if (kind == ArgKind::Int) {
        out.b = i != 0;
        return true;
      }
      if (kind == ArgKind::None) {
        out.b = false;
        return true;
      }
      return false;
    case ArgKind::String:
      if (kind == ArgKind::None) {
        out.s.clear();
        return true;
      }
      return false;
    case ArgKind::Object:
      if (kind == ArgKind::None) {
        out.obj = nullptr;
        return true;
      }
      return false;
    case ArgKind::Vector:
      if (kind == ArgKind::None) {
        out.v = Vec3(0);
        return true;
      }
      return false;
  }
  return false;
}

// A field of a derived type hides a base field of the same name. The result points into the
// record's vector, so adding fields to that type later can invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& o : t->ops)
      if (o.name == n) return &o;
  return nullptr;
}

const FieldInfo* TypeInfo::FindStatic(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->statics)
      if (f.name == n) return &f;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

// The chain is collected from derived to base and then read backwards: for C deriving from B
// deriving from A, the result lists A's fields, then B's, then C's. A hidden base field is still
// included.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

namespace {
struct Registry {
  std::vector<TypeInfo*> all;
  std::unordered_map<std::string, TypeInfo*> byName;
  std::vector<std::function<void()>> resets;
};
// A function-local static is built on first use, so registration from another static initialiser
// finds it ready.
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& r = R();
  auto it = r.byName.find(std::string(name));
  return it == r.byName.end() ? nullptr : it->second;
}

const std::vector<TypeInfo*>& TypeRegistry::All() { return R().all; }

void TypeRegistry::Add(TypeInfo* t) {
  auto& r = R();
  // emplace keeps an existing entry, so adding the same record twice changes nothing, while a
  // different record under a taken name fails the assertion and is left out of both containers.
  auto [it, inserted] = r.byName.emplace(t->name, t);
  if (!VZ_ASSERT(inserted || it->second == t, "two types registered under the name ", t->name)) return;
  if (inserted) r.all.push_back(t);
}

void TypeRegistry::ResetStatics() {
  for (auto& f : R().resets) f();
}

void TypeRegistry::AddStaticReset(std::function<void()> f) { R().resets.push_back(std::move(f)); }

namespace detail {
std::string Demangle(const char* mangled) {
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : mangled;
  // __cxa_demangle allocates with malloc, so the buffer goes back through free, after the copy was
  // taken. On failure the pointer is null, which free accepts.
  std::free(d);
  // Engine types are registered without their namespace.
  if (out.rfind("vz::", 0) == 0) out = out.substr(4);
  return out;
}

void StartOwnedCoroutine(Component* self, Coroutine co, const std::string& name) { self->StartCoroutine(std::move(co), name); }
}  // namespace detail

}  // namespace vz

namespace vz {
std::string FieldInfo::CheckRange(const void* field) const {
  // An unbounded field returns before inRange is called, since that pointer is null by default; a
  // field marked ranged must have it set.
  if (!ranged || inRange(field, lo, hi)) return "";
  auto num = [](double x) {
    // Default stream formatting keeps bounds short: 0.5 prints as 0.5, not 0.500000.
    std::ostringstream o;
    o << x;
    return o.str();
  };
  return "\"" + name + "\" must be a finite number from " + num(lo) + " to " + num(hi);
}
}  // namespace vz
