// By-name links through the type registry, each miss logged once.
#include "game/missions/QuestLinks.h"

#include "engine/core/Log.h"
#include "engine/reflect/Codec.h"

namespace questlinks {

// Finds components, fields and operations by their registered names, so callers need no header of
// the type they reach. A caller usually gets a component from On or InScene and hands it to Call
// or to a field getter; the static getters start from the type itself. A miss ends in nullptr or
// false instead of a crash, so results must be tested before use.
const vz::TypeInfo* Type(std::string_view typeName, std::string_view why) {
  const vz::TypeInfo* t = vz::TypeRegistry::Find(typeName);
  if (!t || !t->registered) {
    vz::LogOnce(vz::Str("questlinks.type.", typeName, ".", why), typeName, " is not in this build: ", why, " skipped");
    return nullptr;
  }
  return t;
}

vz::Component* On(const vz::GameObject* go, std::string_view typeName) {
  if (!go) return nullptr;
  const vz::TypeInfo* t = vz::TypeRegistry::Find(typeName);
  if (!t) return nullptr;
  // Unlike InScene, this also accepts a disabled component and an inactive object; only one being
  // destroyed is passed over.
  for (const auto& c : go->components())
    if (!c->isDestroying() && t->isInstance && t->isInstance(c.get())) return c.get();
  return nullptr;
}

vz::Component* InScene(std::string_view typeName) {
  const vz::TypeInfo* t = vz::TypeRegistry::Find(typeName);
  vz::World* w = vz::World::Current();
  if (!t || !t->isInstance || !w) return nullptr;
  vz::Component* found = nullptr;
  w->ForEachObject([&](vz::GameObject* go) {
    // The walk cannot be stopped from inside the callback, so once something is found the
    // remaining objects return at once.
    if (found || !go->activeInHierarchy()) return;
    for (const auto& c : go->components())
      if (c->enabled() && !c->isDestroying() && t->isInstance(c.get())) {
        found = c.get();
        return;
      }
  });
  return found;
}

bool Call(vz::Component* c, std::string_view typeName, std::string_view op, const vz::Arg& arg) {
  if (!c) {
    vz::LogOnce(vz::Str("questlinks.call.", typeName, ".", op), "No ", typeName, " found: ", op, " skipped");
    return false;
  }
  // The operation is looked up on the component's real type; typeName serves only the log text.
  const vz::OpInfo* info = c->type().FindOp(op);
  vz::Arg converted;
  if (!info || !arg.ConvertTo(info->arg, converted)) {
    vz::LogOnce(vz::Str("questlinks.op.", typeName, ".", op), typeName, " has no operation ", op, ": skipped");
    return false;
  }
  info->call(c, converted);
  return true;
}

namespace {
template <class T>
T* Typed(const vz::FieldInfo* f, void* owner) {
  // Comparing codecs is the type check that makes the cast below valid: an int field asked for as
  // bool gives nullptr.
  if (!f || f->codec != &vz::CodecFor<T>()) return nullptr;
  return static_cast<T*>(f->access(owner));
}
}  // namespace

bool* BoolField(vz::Component* c, std::string_view field) {
  return c ? Typed<bool>(c->type().FindField(field), c) : nullptr;
}

int* IntField(vz::Component* c, std::string_view field) {
  return c ? Typed<int>(c->type().FindField(field), c) : nullptr;
}

vz::GameObject* ObjectField(const vz::Component* c, std::string_view field) {
  if (!c) return nullptr;
  const vz::FieldInfo* f = c->type().FindField(field);
  if (!f || !f->codec->IsHandle()) return nullptr;
  return f->codec->Target(f->access(const_cast<vz::Component*>(c)));
}

namespace {
template <class T>
T* StaticOf(std::string_view typeName, std::string_view field) {
  const vz::TypeInfo* t = Type(typeName, field);
  if (!t) return nullptr;
  // A static field belongs to no object, hence the null owner.
  T* p = Typed<T>(t->FindStatic(field), nullptr);
  if (!p) vz::LogOnce(vz::Str("questlinks.static.", typeName, ".", field), typeName, ".", field, " is not registered: skipped");
  return p;
}
}  // namespace

bool* StaticBool(std::string_view typeName, std::string_view field) { return StaticOf<bool>(typeName, field); }
int* StaticInt(std::string_view typeName, std::string_view field) { return StaticOf<int>(typeName, field); }

}  // namespace questlinks
