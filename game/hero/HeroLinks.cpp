// By-name links through the type registry, each miss logged once.
#include "game/hero/HeroLinks.h"

#include "engine/core/Log.h"
#include "engine/reflect/Codec.h"

namespace herolinks {

// Reaches components, operations and fields by name, so callers need no header of the class they
// use. On, InScene and WithOp find a component; Call and CallOn run an operation on it; the field
// functions read, set or point into its data. Failed lookups answer null or false, and only Call
// and CallOn log them.
vz::Component* On(const vz::GameObject* go, std::string_view typeName) {
  if (!go) return nullptr;
  const vz::TypeInfo* t = vz::TypeRegistry::Find(typeName);
  if (!t || !t->isInstance) return nullptr;
  for (const auto& c : go->components())
    if (!c->isDestroying() && t->isInstance(c.get())) return c.get();
  return nullptr;
}

// Stricter than On: the object must be active and the component enabled.
vz::Component* InScene(std::string_view typeName) {
  const vz::TypeInfo* t = vz::TypeRegistry::Find(typeName);
  vz::World* w = vz::World::Current();
  if (!t || !t->isInstance || !w) return nullptr;
  vz::Component* found = nullptr;
  w->ForEachObject([&](vz::GameObject* go) {
    // The walk goes on after a hit, so later objects are passed over and the first match stands.
    if (found || !go->activeInHierarchy()) return;
    for (const auto& c : go->components())
      if (c->enabled() && !c->isDestroying() && t->isInstance(c.get())) {
        found = c.get();
        return;
      }
  });
  return found;
}

vz::Component* WithOp(const vz::GameObject* go, std::string_view op) {
  if (!go) return nullptr;
  for (const auto& c : go->components())
    if (!c->isDestroying() && c->type().FindOp(op)) return c.get();
  return nullptr;
}

bool Call(vz::Component* c, std::string_view op, const vz::Arg& arg) {
  if (!c) return false;
  const vz::OpInfo* info = c->type().FindOp(op);
  vz::Arg converted;
  // The argument is converted to the operation's declared type first; one that does not convert is
  // treated like an unknown operation.
  if (!info || !arg.ConvertTo(info->arg, converted)) {
    vz::LogOnce(vz::Str("herolinks.op.", c->type().name, ".", op), c->type().name, " has no operation ", op,
                " taking that argument: skipped");
    return false;
  }
  info->call(c, converted);
  return true;
}

bool CallOn(const vz::GameObject* go, std::string_view typeName, std::string_view op, const vz::Arg& arg) {
  vz::Component* c = On(go, typeName);
  if (!c) {
    vz::LogOnce(vz::Str("herolinks.missing.", typeName, ".", op), "No ", typeName, " found: ", op, " skipped");
    return false;
  }
  return Call(c, op, arg);
}

// Null can mean no component, no such field, a field that is not a reference, or an empty
// reference.
vz::GameObject* ObjectField(const vz::Component* c, std::string_view field) {
  if (!c) return nullptr;
  const vz::FieldInfo* f = c->type().FindField(field);
  if (!f || !f->codec->IsHandle()) return nullptr;
  return f->codec->Target(f->access(const_cast<vz::Component*>(c)));
}

namespace {
// Resolves every reference to one given object, at once.
class OneObject final : public vz::ReadContext {
 public:
  explicit OneObject(vz::GameObject* go) : go_(go) {}
  // Ignores the reference's text and assigns the held object on the spot, so error is already set
  // when Read returns.
  void ResolveObject(const vz::Json&, std::function<std::string(vz::GameObject*)> assign) override {
    error = assign(go_);
  }
  std::string error;

 private:
  vz::GameObject* go_;
};
}  // namespace

bool SetObjectField(vz::Component* c, std::string_view field, vz::GameObject* target) {
  if (!c) return false;
  const vz::FieldInfo* f = c->type().FindField(field);
  if (!f || !f->codec->IsHandle()) return false;
  OneObject ctx(target);
  // The name only makes the reference non-null; the object itself comes from ctx, so duplicate
  // names do no harm.
  vz::Json ref = target ? vz::Json(target->name) : vz::Json(nullptr);
  std::string err = f->codec->Read(f->access(c), ref, ctx);
  // Both reading and assigning can fail, each with its own text.
  return err.empty() && ctx.error.empty();
}

namespace {
template <class T>
T* Typed(vz::Component* c, std::string_view field) {
  if (!c) return nullptr;
  const vz::FieldInfo* f = c->type().FindField(field);
  // Compares codec addresses, so the field's type must match exactly: asking for a bool in an int
  // field gives null.
  if (!f || f->codec != &vz::CodecFor<T>()) return nullptr;
  return static_cast<T*>(f->access(c));
}
}  // namespace

// The pointer leads into the component itself, so writes take effect there and it must not outlive
// the component.
bool* BoolField(vz::Component* c, std::string_view field) { return Typed<bool>(c, field); }
int* IntField(vz::Component* c, std::string_view field) { return Typed<int>(c, field); }

}  // namespace herolinks
