// By-name links through the type registry, each miss logged once.
#include "engine/reflect/Links.h"

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/Codec.h"

namespace vz::links {

// Turns names into types, components, operations and field pointers through the type registry. On,
// InScene and WithOp answer nullptr silently, and their result can go straight to Call, which logs
// the miss. Field access checks the field's codec before a handle is used or a typed pointer is
// given out.
const TypeInfo* Type(std::string_view typeName, std::string_view why) {
  const TypeInfo* t = TypeRegistry::Find(typeName);
  if (!t || !t->registered) {
    // The key joins type and reason, so one missing type is logged again for each different `why`.
    LogOnce(Str("links.type.", typeName, ".", why), typeName, " is not in this build: ", why, " skipped");
    return nullptr;
  }
  return t;
}

Component* On(const GameObject* go, std::string_view typeName) {
  if (!go) return nullptr;
  const TypeInfo* t = TypeRegistry::Find(typeName);
  if (!t || !t->isInstance) return nullptr;
  for (const auto& c : go->components())
    if (!c->isDestroying() && t->isInstance(c.get())) return c.get();
  return nullptr;
}

Component* InScene(std::string_view typeName) {
  const TypeInfo* t = TypeRegistry::Find(typeName);
  World* w = World::Current();
  if (!t || !t->isInstance || !w) return nullptr;
  Component* found = nullptr;
  w->ForEachObject([&](GameObject* go) {
    // Returning leaves only this callback, not the walk, so `found` makes the remaining visits do
    // nothing and keeps the first match.
    if (found || !go->activeInHierarchy()) return;
    for (const auto& c : go->components())
      if (c->enabled() && !c->isDestroying() && t->isInstance(c.get())) {
        found = c.get();
        return;
      }
  });
  return found;
}

Component* WithOp(const GameObject* go, std::string_view op) {
  if (!go) return nullptr;
  for (const auto& c : go->components())
    if (!c->isDestroying() && c->type().FindOp(op)) return c.get();
  return nullptr;
}

bool Call(Component* c, std::string_view op, const Arg& arg, std::string_view wanted) {
  if (!c) {
    std::string_view what = wanted.empty() ? std::string_view("component") : wanted;
    LogOnce(Str("links.missing.", what, ".", op), "No ", what, " found: ", op, " skipped");
    return false;
  }
  const OpInfo* info = c->type().FindOp(op);
  Arg converted;
  // The argument is converted to the type the operation declares before anything runs, so a
  // mismatch has no side effects.
  if (!info || !arg.ConvertTo(info->arg, converted)) {
    LogOnce(Str("links.op.", c->type().name, ".", op), c->type().name, " has no operation ", op,
            " taking that argument: skipped");
    return false;
  }
  info->call(c, converted);
  return true;
}

bool CallOn(const GameObject* go, std::string_view typeName, std::string_view op, const Arg& arg) {
  // Passing typeName as `wanted` lets a null from On be logged under the type that was sought.
  return Call(On(go, typeName), op, arg, typeName);
}

GameObject* ObjectField(const Component* c, std::string_view field) {
  if (!c) return nullptr;
  const FieldInfo* f = c->type().FindField(field);
  if (!f || !f->codec->IsHandle()) return nullptr;
  return f->codec->Target(f->access(const_cast<Component*>(c)));
}

namespace {
// Resolves every reference to one given object, at once.
class OneObject final : public ReadContext {
 public:
  explicit OneObject(GameObject* go) : go_(go) {}
  // Runs `assign` during Read itself and keeps its result, because a handle's Read answers "" even
  // when the object lacks the needed component.
  void ResolveObject(const Json&, std::function<std::string(GameObject*)> assign) override { error = assign(go_); }
  std::string error;

 private:
  GameObject* go_;
};

template <class T>
T* Typed(const FieldInfo* f, void* owner) {
  // CodecFor holds one static codec per type, so equal addresses prove the field is exactly T. An
  // enum stored as an int is refused, which keeps the cast below valid.
  if (!f || f->codec != &CodecFor<T>()) return nullptr;
  return static_cast<T*>(f->access(owner));
}

template <class T>
T* StaticOf(std::string_view typeName, std::string_view field) {
  const TypeInfo* t = Type(typeName, field);
  if (!t) return nullptr;
  // A class-wide field has no owning instance, hence the null owner.
  T* p = Typed<T>(t->FindStatic(field), nullptr);
  if (!p) LogOnce(Str("links.static.", typeName, ".", field), typeName, ".", field, " is not registered: skipped");
  return p;
}
}  // namespace

bool SetObjectField(Component* c, std::string_view field, GameObject* target) {
  if (!c) return false;
  const FieldInfo* f = c->type().FindField(field);
  if (!f || !f->codec->IsHandle()) return false;
  OneObject ctx(target);
  // A null target must become JSON null: Read then resets the handle without calling `assign`,
  // which may dereference its object. For a real target the name only has to be a string, as
  // OneObject ignores it.
  Json ref = target ? Json(target->name) : Json(nullptr);
  std::string err = f->codec->Read(f->access(c), ref, ctx);
  return err.empty() && ctx.error.empty();
}

// The pointer leads into the component's own memory, so writes take effect directly and it must
// not be kept longer than the component.
bool* BoolField(Component* c, std::string_view field) { return c ? Typed<bool>(c->type().FindField(field), c) : nullptr; }
int* IntField(Component* c, std::string_view field) { return c ? Typed<int>(c->type().FindField(field), c) : nullptr; }
bool* StaticBool(std::string_view typeName, std::string_view field) { return StaticOf<bool>(typeName, field); }
int* StaticInt(std::string_view typeName, std::string_view field) { return StaticOf<int>(typeName, field); }

}  // namespace vz::links
