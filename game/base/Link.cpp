// Typed links over the engine's by-name lookups, and the record of every declared link.
#include "game/base/Link.h"

#include "engine/reflect/Codec.h"
#include "engine/reflect/Links.h"

namespace glink {

namespace {
// Links add themselves to one shared list as they are constructed, and their methods hand the
// stored names to the engine's lookups on each call, keeping no result between calls.
std::vector<Declared>& Registry() {
  // Built on first use, so links constructed during static initialization in other source files
  // can record themselves in whatever order those files run.
  static std::vector<Declared> all;
  return all;
}
}  // namespace

const std::vector<Declared>& All() { return Registry(); }

// Only the pointers are kept, so the names must outlive the list, as string literals do.
void detail::Record(const char* type, const char* member, Kind kind, vz::ArgKind arg) {
  Registry().push_back({type, member, kind, arg});
}

vz::Component* Type::On(const vz::GameObject* go) const { return vz::links::On(go, name); }

// Depth first: the object itself, then each child's whole subtree before the next sibling, so a
// deep match under the first child wins over the second child itself.
vz::Component* Type::OnOrBelow(const vz::GameObject* go) const {
  if (!go) return nullptr;
  if (vz::Component* c = On(go)) return c;
  for (int i = 0; i < go->transform()->childCount(); ++i)
    if (vz::Component* c = OnOrBelow(go->transform()->GetChild(i)->gameObject())) return c;
  return nullptr;
}

vz::Component* Type::InScene() const { return vz::links::InScene(name); }

bool Op::Call(vz::Component* c, const vz::Arg& a) const { return vz::links::Call(c, name, a, type); }

bool Op::CallOn(const vz::GameObject* go, const vz::Arg& a) const { return vz::links::CallOn(go, type, name, a); }

vz::Component* Op::AnyWith(const vz::GameObject* go) const { return vz::links::WithOp(go, name); }

template <>
bool* Field<bool>::Of(vz::Component* c) const {
  return vz::links::BoolField(c, name);
}
template <>
int* Field<int>::Of(vz::Component* c) const {
  return vz::links::IntField(c, name);
}

vz::GameObject* ObjectField::Of(const vz::Component* c) const { return vz::links::ObjectField(c, name); }

// Tells a missing field from an unset one, since Of gives nullptr for both; a field of that name
// that is not a handle also answers false.
bool ObjectField::On(const vz::Component* c) const {
  const vz::FieldInfo* f = c ? c->type().FindField(name) : nullptr;
  return f && f->codec->IsHandle();
}

bool ObjectField::Set(vz::Component* c, vz::GameObject* target) const { return vz::links::SetObjectField(c, name, target); }

template <>
bool* Static<bool>::Get() const {
  return vz::links::StaticBool(type, name);
}
template <>
int* Static<int>::Get() const {
  return vz::links::StaticInt(type, name);
}

}  // namespace glink
