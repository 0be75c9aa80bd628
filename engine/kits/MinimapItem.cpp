// The minimap-marker kit: an icon that only the map camera sees, kept over a marked object.
#include "engine/kits/MinimapItem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kits/KitView.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace vz {

namespace {
// The live markers, in the order they started. Weak handles: a world torn down leaves only handles
// that test false, and they are dropped on the next change.
std::vector<Ref<MinimapItem>>& Live() {
  static std::vector<Ref<MinimapItem>> live;
  return live;
}

// Objects of a name, found once a frame per name: the waiting marks of one gang search together. Weak
// handles, so an entry left from an earlier world never hands out a removed object.
std::vector<GameObject*> Named(const std::string& name) {
  struct Found {
    int64_t frame = -1;
    const World* world = nullptr;
    std::vector<Ref<GameObject>> objects;
  };
  static std::vector<std::pair<std::string, Found>> cache;
  const World* w = World::Current();
  Found* f = nullptr;
  for (auto& [n, found] : cache)
    if (n == name) f = &found;
  if (!f) f = &cache.emplace_back(name, Found{}).second;
  if (f->frame != int64_t(Time::frameCount) || f->world != w) {
    f->objects.clear();
    for (GameObject* go : w->FindAllNamed(name)) f->objects.push_back(go);
    f->frame = int64_t(Time::frameCount);
    f->world = w;
  }
  std::vector<GameObject*> out;
  for (const auto& r : f->objects)
    if (r) out.push_back(r.get());
  return out;
}

// The orthographic half-height of the map camera (the object tagged "MinimapCamera"), or 0.
float MapSize() {
  Camera* c = kits::MinimapCamera();
  return c ? c->orthographicSize : 0;
}
}  // namespace

GameObject* MinimapItem::Marked() const {
  if (target) return target.get();
  return markSelf ? gameObject() : nullptr;
}

void MinimapItem::Start() {
  if (target) hadTarget_ = true;
  Register();
}

void MinimapItem::OnEnable() { Register(); }

void MinimapItem::Register() {
  if (registered_) return;
  registered_ = true;
  auto& live = Live();
  live.erase(std::remove_if(live.begin(), live.end(), [](const Ref<MinimapItem>& r) { return !r; }), live.end());
  live.push_back(this);
}

void MinimapItem::Unregister() {
  if (!registered_) return;
  registered_ = false;
  auto& live = Live();
  live.erase(std::remove_if(live.begin(), live.end(), [this](const Ref<MinimapItem>& r) { return !r || r.get() == this; }),
             live.end());
}

void MinimapItem::Match() {
  if (markSelf) return;
  if (target) {
    // Checked when the target changes, not every frame: a crowd of markers would cost a frame's
    // budget comparing each with all the others.
    if (target.get() == checked_.get()) return;
    checked_ = target;
    for (const Ref<MinimapItem>& other : Live()) {
      if (other.get() == this) break;  // only earlier markers win
      if (other && !other->removed_ && other->target.get() == target.get()) {
        target = nullptr;
        checked_ = nullptr;
        hadTarget_ = false;
        nextSearch_ = 0;
        break;
      }
    }
    if (target) {
      // A later marker already showing it gives it up.
      bool after = false;
      for (const Ref<MinimapItem>& other : Live()) {
        if (other.get() == this) {
          after = true;
          continue;
        }
        if (after && other && !other->removed_ && !other->markSelf && other->target.get() == target.get()) {
          other->target = nullptr;
          other->checked_ = nullptr;
          other->hadTarget_ = false;
          other->nextSearch_ = 0;
        }
      }
      return;
    }
  }
  // Waiting: the character status hands markers out as enemies start, so this is the fallback. Every
  // two seconds, all waiting markers in the same frame: they share one scene search per name.
  if (Time::time < nextSearch_) return;
  nextSearch_ = (std::floor(Time::time * 0.5f) + 1.0f) * 2.0f;
  const std::string& mine = gameObject()->name;
  if (mine.size() <= 4 || mine.compare(mine.size() - 4, 4, "Mark") != 0) return;
  std::string wanted = mine.substr(0, mine.size() - 4);
  for (GameObject* go : Named(wanted)) {
    if (!go->activeInHierarchy() || !go->CompareTag(enemyTag)) continue;
    bool shown = false;
    for (const Ref<MinimapItem>& other : Live())
      if (other && other.get() != this && !other->removed_ && other->Marked() == go) shown = true;
    if (shown) continue;
    target = go;
    checked_ = target;
    hadTarget_ = true;
    return;
  }
}

void MinimapItem::MakeIcon() {
  GameObject* go = GameObject::Create(gameObject()->name + "MapIcon");
  int layer = Layers::NameToLayer(mapLayer);
  if (layer < 0) {
    LogOnce("MinimapItem.layer." + mapLayer, "MinimapItem: no layer \"", mapLayer, "\": icons drawn on Default");
    layer = 0;
  }
  go->layer = layer;
  auto* mr = go->AddComponent<MeshRenderer>();
  gfx::Shape sh = gfx::Shape::Cylinder;
  if (!gfx::ShapeFromName(shape, sh))
    LogOnce("MinimapItem.shape." + shape, "MinimapItem: unknown shape \"", shape, "\": drawn as a disc");
  mr->mesh = sh;
  // Unit size on the map, scaled each frame; a cone is laid flat as a pointer (see LateUpdate).
  mr->size = sh == gfx::Shape::Cone ? Vec3(0.7f, 1, 0.1f) : Vec3(1, 0.1f, 1);
  mr->color = color;
  mr->emissive = Color(color.r * 0.35f, color.g * 0.35f, color.b * 0.35f, 1);
  mr->unlit = true;
  mr->castShadows = false;
  mr->receiveShadows = false;
  icon_ = go;
}

void MinimapItem::RemoveIcon() {
  if (icon_) Destroy(icon_.get());
  icon_ = nullptr;
}

void MinimapItem::LateUpdate() {
  if (removed_) return;
  Match();
  if (target) hadTarget_ = true;
  // A marker whose object is gone goes with it (never falling back to marking itself).
  if (hadTarget_ && !target) {
    DestroyItem(true);
    return;
  }
  GameObject* marked = Marked();
  if (!marked) return;  // still waiting for a target
  if (!icon_) MakeIcon();
  GameObject* icon = icon_.get();
  bool show = marked->activeInHierarchy();
  if (icon->activeSelf() != show) icon->SetActive(show);
  if (!show) return;
  float s = MapSize();
  float d = std::max(0.5f, (s > 0 ? s * 2.0f : 60.0f) * size);
  Transform* t = icon->transform();
  t->SetPosition(marked->transform()->position() + Vec3(0, height, 0));
  t->SetLocalScale(Vec3(d));
  if (rotateWithTarget) {
    // A pointer (cone) laid flat, its tip along the object's heading.
    t->SetRotation(QuatFromEuler(Vec3(0, marked->transform()->eulerAngles().y, 0)) * QuatFromEuler(Vec3(90, 0, 0)));
  }
}

void MinimapItem::DestroyItem(bool destroyObject) {
  if (removed_) return;
  removed_ = true;
  RemoveIcon();
  Unregister();
  if (destroyObject && !markSelf && gameObject() != target.get()) Destroy(gameObject());
}

void MinimapItem::OnDisable() {
  if (icon_) icon_->SetActive(false);
}

void MinimapItem::OnDestroy() {
  RemoveIcon();
  Unregister();
}

VZ_REFLECT(MinimapItem) {
  VZ_FIELD(target);
  VZ_FIELD(markSelf);
  VZ_FIELD(color);
  VZ_FIELD(shape);
  VZ_FIELD(size);
  VZ_FIELD(height);
  VZ_FIELD(rotateWithTarget);
  VZ_FIELD(mapLayer);
  VZ_FIELD(enemyTag);
  t.Op("DestroyItem", &MinimapItem::DestroyItem);
}

}  // namespace vz
