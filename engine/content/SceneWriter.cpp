// Writing the scene back in the scene file format: only what differs from the code's defaults.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "engine/content/SceneLoader.h"
#include "engine/core/Layers.h"

namespace vz::content {
namespace {

// Floats are kept as floats: 0.1f is written 0.1, not 0.10000000149011612.
void TidyNumbers(Json& j) {
  if (j.is_number_float()) {
    double d = j.get<double>();
    // JSON has no infinity or NaN, so such a value is left as it is and skips the text round trip
    // below.
    if (!std::isfinite(d)) return;
    float f = float(d);
    char buf[32];
    // With no precision given, to_chars writes the shortest text that reads back as the same
    // float. Parsing that text as a double turns 0.30000001192092896 (0.3f) into 0.3.
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double back = 0;
    std::from_chars(buf, res.ptr, back);
    j = back == 0 ? 0.0 : back;  // no "-0.0"
  } else if (j.is_structured()) {
    for (auto& v : j) TidyNumbers(v);
  }
}

// One fresh instance per type gives the defaults that files leave out.
class Defaults {
 public:
  // Keyed by the TypeInfo's address. The returned reference stays good while other types are
  // added, since unordered_map never moves its elements.
  const Json& For(const TypeInfo& t) {
    auto it = cache_.find(&t);
    if (it != cache_.end()) return it->second;
    Json d = Json::object();
    // A type without a create function gets an empty object, so Write finds no default to compare
    // with and writes out all its fields.
    if (t.create) {
      std::unique_ptr<Component> c(t.create());
      for (const FieldInfo* f : t.AllFields()) d[f->name] = f->codec->Write(f->access(c.get()));
      // Defaults must be tidied just as Write tidies live values, or an untouched 0.1f would
      // compare as different and be written.
      TidyNumbers(d);
    }
    return cache_[&t] = std::move(d);
  }

 private:
  std::unordered_map<const TypeInfo*, Json> cache_;
};

Json Vec(const Vec3& v) {
  Json a = Json::array({v.x, v.y, v.z});
  TidyNumbers(a);
  return a;
}

bool Near(const Vec3& a, const Vec3& b) {
  return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f;
}

Json Write(const GameObject& go, Defaults& defaults) {
  Json o = Json::object();
  o["name"] = go.name;
  if (go.tag != "Untagged") o["tag"] = go.tag;
  if (go.layer != 0) {
    // A layer without a name is saved by its number.
    const std::string& ln = Layers::LayerToName(go.layer);
    o["layer"] = ln.empty() ? Json(go.layer) : Json(ln);
  }
  if (!go.activeSelf()) o["active"] = false;
  const Transform& tr = *go.transform();
  Json t = Json::object();
  if (!Near(tr.localPosition(), Vec3(0))) t["position"] = Vec(tr.localPosition());
  Vec3 e = tr.localEulerAngles();
  // An angle a hair under a full turn, such as 359.99997, counts as 0, so an unrotated object gets
  // no "rotation" entry.
  for (int i = 0; i < 3; ++i)
    if (std::fabs(e[i] - 360.0f) < 1e-4f) e[i] = 0;
  if (!Near(e, Vec3(0))) t["rotation"] = Vec(e);
  if (!Near(tr.localScale(), Vec3(1))) t["scale"] = Vec(tr.localScale());
  if (!t.empty()) o["transform"] = t;
  Json comps = Json::array();
  for (const auto& c : go.components()) {
    // The transform is already written under "transform" above.
    if (c.get() == go.transform() || c->isDestroying()) continue;
    Json cj = Json::object();
    cj["type"] = c->type().name;
    if (!c->enabled()) cj["enabled"] = false;
    const Json& d = defaults.For(c->type());
    Json fields = Json::object();
    for (const FieldInfo* f : c->type().AllFields()) {
      Json v = f->codec->Write(f->access(const_cast<Component*>(c.get())));
      TidyNumbers(v);
      auto it = d.find(f->name);
      if (it == d.end() || *it != v) fields[f->name] = std::move(v);
    }
    if (!fields.empty()) cj["fields"] = std::move(fields);
    // Added even when no field differs, because the component's presence must be saved too.
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) o["components"] = std::move(comps);
  Json kids = Json::array();
  for (Transform* ch : tr.children())
    if (!ch->gameObject()->isDestroying()) kids.push_back(Write(*ch->gameObject(), defaults));
  if (!kids.empty()) o["children"] = std::move(kids);
  return o;
}

}  // namespace

Json SaveObject(const GameObject& object) {
  Defaults d;
  return Write(object, d);
}

Json SaveScene(const World& world) {
  Defaults d;
  Json objects = Json::array();
  // Skipping a root leaves out its whole subtree, as children are reached only through Write.
  for (GameObject* r : world.RootObjects())
    if (!r->keepOnLoad() && !r->isDestroying()) objects.push_back(Write(*r, d));
  return Json{{"objects", std::move(objects)}};
}

}  // namespace vz::content
