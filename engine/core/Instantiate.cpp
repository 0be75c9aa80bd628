// Instantiate: copies an object tree with its components' field values.
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/FieldCodec.h"

namespace vz {
namespace {

// First pass of a copy: builds objects, poses and components without field values, and records
// each original and its copy in ctx.map and pairs. The caller copies the fields from those records
// afterwards.
GameObject* CloneTree(World& w, const GameObject* src, Transform* parent, CopyContext& ctx,
                      std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
  GameObject* dst = GameObject::Create(src->name, nullptr);
  dst->tag = src->tag;
  dst->layer = src->layer;
  ctx.map[src] = dst;
  // Object and transform are mapped separately, so a handle to either one follows to the copy.
  ctx.map[src->transform()] = dst->transform();
  if (parent) dst->transform()->SetParent(parent, false);
  // Only children take their switch here; the root's is set by Instantiate after it has been
  // placed.
  if (parent) dst->SetActive(src->activeSelf());
  const Transform* st = src->transform();
  dst->transform()->SetLocalPosition(st->localPosition());
  dst->transform()->SetLocalRotation(st->localRotation());
  dst->transform()->SetLocalScale(st->localScale());
  for (const auto& c : src->components()) {
    if (c.get() == src->transform()) continue;
    Component* nc = dst->AddComponent(c->type());
    // A type that cannot be created gives null and stays out of the map, which makes the field
    // pass skip it.
    if (!nc) continue;
    nc->SetEnabled(c->enabled());
    ctx.map[c.get()] = nc;
  }
  pairs.emplace_back(src, dst);
  for (Transform* ch : st->children()) CloneTree(w, ch->gameObject(), dst->transform(), ctx, pairs);
  return dst;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation, Transform* parent) {
  World* w = World::Current();
  if (!original || !w) {
    LogError("Instantiate: the object to copy is missing");
    return nullptr;
  }
  GameObject* root;
  {
    World::Batch batch(*w);
    CopyContext ctx;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    // Cloned without a parent even when one is given, so copying an object beneath itself does not
    // walk into the growing copy.
    root = CloneTree(*w, original, nullptr, ctx, pairs);
    root->name = original->name + "(Clone)";
    // Field values second, once every copy exists, so handles inside the tree map to copies.
    for (auto& [s, d] : pairs) {
      const auto& sc = s->components();
      for (const auto& c : sc) {
        if (c.get() == s->transform()) continue;
        auto it = ctx.map.find(c.get());
        if (it == ctx.map.end()) continue;
        auto* nc = static_cast<Component*>(it->second);
        // A handle to an object outside the tree is not in the map, so Map returns it unchanged
        // and the copy shares that target.
        for (const FieldInfo* f : c->type().AllFields())
          f->codec->Copy(f->access(nc), f->access(const_cast<Component*>(c.get())), ctx);
      }
    }
    // Inactive until placed: a copy wakes with its pose and parent already set.
    if (parent) root->transform()->SetParent(parent, false);
    // Position and rotation are world values, so they are applied after parenting.
    root->transform()->SetPosition(position);
    root->transform()->SetRotation(rotation);
    root->SetActive(original->activeSelf());
    w->NoteForWake(root);
  }
  return root;
}

GameObject* Instantiate(const GameObject* original) {
  // A null original is passed on so that the main overload logs it and returns null.
  if (!original) return Instantiate(original, Vec3(0), Quat(1, 0, 0, 0), nullptr);
  return Instantiate(original, original->transform()->position(), original->transform()->rotation(), nullptr);
}

// Keeps the original's local pose under the new parent, converted to the world values the main
// overload expects. With local position (1,0,0) and an unrotated, unscaled parent at (10,0,0), the
// copy is placed at (11,0,0). Without a parent the local pose serves as the world pose.
GameObject* Instantiate(const GameObject* original, Transform* parent) {
  if (!original) return Instantiate(original, Vec3(0), Quat(1, 0, 0, 0), parent);
  Vec3 p = parent ? parent->TransformPoint(original->transform()->localPosition()) : original->transform()->localPosition();
  Quat r = parent ? parent->rotation() * original->transform()->localRotation() : original->transform()->localRotation();
  return Instantiate(original, p, r, parent);
}

}  // namespace vz
