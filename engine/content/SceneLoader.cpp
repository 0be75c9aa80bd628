// The content loader: builds scene and template files into the world and refuses bad content.
//
// Sections: helpers (files, JSON, names) / the builder (objects, components, instances, overrides,
// references) / scenes and templates / installation.
#include "engine/content/SceneLoader.h"

#include "engine/core/JsonText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace vz::content {

// Turns scene and template JSON into game objects, all or nothing. Run drives a Builder over the
// scene file and its includes, which creates objects at once and queues object references until
// their scope is complete. Finish then resolves the scene's names and builds the templates that
// fields refer to, through further Builders in template mode that share the LoadSession and the
// error list. Errors are gathered with file and place; when there are some, Run destroys what was
// built and drops the templates this load cached. Otherwise template objects stay cached by name
// for later loads.
std::string LoadResult::Message() const {
  std::string m;
  for (const auto& e : errors) {
    if (!m.empty()) m += '\n';
    m += e;
  }
  return m;
}

namespace {

// BuildObject checks this for children and for nested templates alike, since each passes on a
// larger depth; it bounds the recursion whatever the content holds.
constexpr int kMaxDepth = 256;
// After 100 messages ErrorIn adds one closing line and drops the rest, though failed_ is still set
// for the dropped ones.
constexpr size_t kMaxErrors = 100;
// Transforms past these are content mistakes (the city is a few kilometres across).
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxScale = 1e4;

// ---- helpers ----

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  ss << f.rdbuf();
  out = ss.str();
  return bool(f) || f.eof();
}

// A name from content in a message; a runaway one is cut so a message stays a line.
std::string Quote(std::string_view s) {
  constexpr size_t kShown = 80;
  if (s.size() > kShown) return "\"" + std::string(s.substr(0, kShown)) + "...\" (" + std::to_string(s.size()) + " characters)";
  return "\"" + std::string(s) + "\"";
}

// Builds the place shown in messages: "objects[2]" and "transform" give "objects[2].transform",
// while a part that starts with a bracket is attached without a dot, so "components" and "[1]"
// give "components[1]".
std::string Join(const std::string& at, const std::string& part) {
  if (at.empty()) return part;
  if (!part.empty() && part[0] == '[') return at + part;
  return at + "." + part;
}

std::string Index(const std::string& at, const char* key, size_t i) {
  return Join(at, std::string(key) + "[" + std::to_string(i) + "]");
}

// Codecs prefix where inside a value they failed (".count: ", "[2]: "); fold that into the location.
void FoldCodecLocation(std::string& at, std::string& msg) {
  // Repeats because codecs nest: with at "fields.items" and msg "[2]: .count: expected a number",
  // two rounds leave "fields.items[2].count" and "expected a number". A message that merely starts
  // with a bracket and has no ": " is left as it is.
  while (!msg.empty() && (msg[0] == '.' || msg[0] == '[')) {
    size_t colon = msg.find(": ");
    if (colon == std::string::npos) break;
    at += msg.substr(0, colon);
    msg = msg.substr(colon + 2);
  }
}

// Levenshtein distance, ignoring letter case: the fewest single-character insertions, deletions
// and replacements. Only two rows of the table are kept, prev for the letters of a done so far and
// cur for one more, so "sped" against "Speed" gives 1.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    cur[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t sub = prev[j - 1] + (std::tolower((unsigned char)a[i - 1]) != std::tolower((unsigned char)b[j - 1]));
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, sub});
    }
    std::swap(prev, cur);
  }
  return prev[b.size()];
}

// " (did you mean \"speed\"?)" when one known name is close to the unknown one.
std::string Suggest(std::string_view unknown, const std::vector<std::string>& known) {
  std::string best;
  // Only names at distance 2 or less are suggested. Each hit lowers the bar and the test is
  // strict, so of equally close names the first in the list wins.
  size_t bestD = 3;
  for (const auto& k : known) {
    // The distance is at least the difference in length: most names need no comparison at all.
    size_t gap = unknown.size() > k.size() ? unknown.size() - k.size() : k.size() - unknown.size();
    if (gap >= bestD) continue;
    size_t d = EditDistance(unknown, k);
    if (d < bestD) {
      bestD = d;
      best = k;
    }
  }
  return best.empty() ? "" : " (did you mean " + Quote(best) + "?)";
}

std::string ListKeys(const std::vector<std::string>& keys) {
  std::string s;
  for (size_t i = 0; i < keys.size(); ++i) s += (i ? ", " : "") + keys[i];
  return s;
}

// Works on the text alone, without the disk: "city/../props.json" becomes "props.json", so two
// spellings of an include share one key. A ".." that climbs above the start is kept at the front,
// which BuildSceneDoc looks for.
std::string Normalize(const std::string& p) { return std::filesystem::path(p).lexically_normal().generic_string(); }

// ---- the template cache of a world ----

// Handles die with their world, so an entry left from an earlier world reads as absent and is rebuilt.
std::unordered_map<std::string, Ref<GameObject>>& TemplateCache() {
  static std::unordered_map<std::string, Ref<GameObject>> cache;
  return cache;
}

// Parsed template files of one load, shared by every builder it starts.
struct LoadSession {
  // Documents sit behind pointers because TemplateDoc hands out a raw one that is still being
  // walked while nested templates add entries here.
  std::unordered_map<std::string, std::shared_ptr<Json>> templateDocs;
  std::unordered_map<std::string, std::string> templateDocErrors;
  std::unordered_set<std::string> badTemplates;  // already reported once
  std::vector<std::string> builtTemplates;       // template objects first built by this load
};

// ---- the builder ----

class Builder final : public ReadContext {
 public:
  Builder(World& w, bool templateMode, LoadSession& session, std::vector<std::string>& errors)
      : world_(w), templateMode_(templateMode), session_(session), errors_(errors) {
    scopes_.push_back(std::make_unique<Scope>());
  }

  // A scene file under scenes/ (`rel`), or a document already parsed (`given`, named `label`).
  void BuildSceneFile(const std::string& rel, const Json* given, const std::string& label, const std::string& fromLabel,
                      const std::string& fromAt) {
    // A parsed document without a path under scenes/ is known by its label instead, so that the
    // two checks below also cover it.
    const std::string key = rel.empty() ? label : rel;
    // Asked before included_, which also holds the files still on the stack; in the other order a
    // cycle would be reported as a mere double include.
    if (std::find(includeStack_.begin(), includeStack_.end(), key) != includeStack_.end()) {
      std::string chain;
      for (const auto& f : includeStack_) chain += f + " -> ";
      ErrorIn(fromLabel, fromAt, "the scene includes itself (" + chain + key + ")");
      return;
    }
    if (auto [it, fresh] = included_.emplace(key, fromLabel + ": " + fromAt); !fresh) {
      ErrorIn(fromLabel, fromAt, Quote(key) + " is already included (by " + it->second + ")");
      return;
    }
    Json loaded;
    const Json* doc = given;
    if (!doc) {
      std::string path = Resources::FindFile("scenes/" + rel);
      if (path.empty()) {
        ErrorIn(fromLabel, fromAt, "no scene file " + Quote(rel) + " (looked for scenes/" + rel + " in the content folders)");
        return;
      }
      std::string text, err;
      if (!ReadFile(path, text)) {
        ErrorIn(fromLabel, fromAt, "cannot read " + path);
        return;
      }
      if (!ParseJson(text, label, loaded, err)) {
        // ParseJson already puts the label and the place in its message, so it goes in directly;
        // ErrorIn would add the file a second time.
        failed_ = true;
        errors_.push_back(err);
        return;
      }
      doc = &loaded;
    }
    includeStack_.push_back(key);
    std::string savedFile = file_;
    file_ = label;
    BuildSceneDoc(*doc, rel);
    file_ = savedFile;
    includeStack_.pop_back();
  }

  // A template's object tree (the template object of a field reference, in template mode).
  GameObject* BuildTemplateTree(const std::string& name, Transform* parent, const std::string& fromAt, int depth) {
    // Catches a template that holds an instance of itself, directly or through others. A field
    // that refers to a template is no containment: it waits in templateRefs_ and is built later by
    // another Builder with a stack of its own.
    if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end()) {
      std::string chain;
      for (const auto& t : templateStack_) chain += t + " -> ";
      Error(Join(fromAt, "template"), "the template contains itself (" + chain + name + ")");
      return nullptr;
    }
    if (session_.badTemplates.count(name)) {
      failed_ = true;  // its problems were reported at its first use
      return nullptr;
    }
    const Json* doc = TemplateDoc(name, Join(fromAt, "template"));
    if (!doc) return nullptr;
    size_t errorsBefore = errors_.size();
    std::string savedFile = file_;
    file_ = "templates/" + name + ".json";
    templateStack_.push_back(name);
    // The template gets its own scope, so a name in its fields is looked up among its own objects
    // and two instances in one scene do not make it ambiguous. Places in messages restart too, at
    // the root of the template's file.
    scopes_.push_back(std::make_unique<Scope>());
    GameObject* root = BuildObject(*doc, parent, "", depth + 1, name);
    if (root) scopes_.back()->root = root;
    // Must happen before returning, because the instance that asked for this tree may next rename
    // its objects or add children, and the template's names would no longer match.
    ResolveScope(*scopes_.back());
    scopes_.pop_back();
    templateStack_.pop_back();
    file_ = savedFile;
    if (errors_.size() > errorsBefore) session_.badTemplates.insert(name);
    return root;
  }

  // Resolves what is left (the scene's references, then template references) and reports.
  void Finish() {
    ResolveScope(*scopes_.front());
    ResolveTemplateRefs();
  }

  bool failed() const { return failed_ || !errors_.empty(); }
  const std::vector<GameObject*>& createdRoots() const { return createdRoots_; }
  size_t createdCount() const { return created_; }

  // ---- ReadContext ----
  void ResolveObject(const Json& ref, std::function<std::string(GameObject*)> assign) override {
    // The object named may not exist yet, so the reference is stored with the file and field being
    // read now, for a message that still points there later. An object form such as {"template":
    // NAME} waits for Finish; the rest belong to the innermost scope.
    PendingRef p{ref, file_, at_, std::move(assign)};
    if (ref.is_object()) templateRefs_.push_back(std::move(p));
    else scopes_.back()->refs.push_back(std::move(p));
  }

  // Returns "" when the name is accepted. Templates and scenes are checked by their file only,
  // without parsing it, and a kind that has no loader passes unchecked, since there is nothing to
  // ask.
  std::string CheckAsset(const std::string& kind, const std::string& name) override {
    if (name.empty()) return "expected the name of a " + kind + ", got an empty text";
    if (kind == "template") {
      if (Resources::FindFile("templates/" + name + ".json").empty())
        return "no template " + Quote(name) + " (templates/" + name + ".json)";
      return "";
    }
    if (kind == "scene") {
      if (Resources::FindFile("scenes/" + name + ".json").empty())
        return "no scene " + Quote(name) + " (scenes/" + name + ".json)";
      return "";
    }
    if (Resources::HasLoader(kind) && !Resources::Exists(kind, name)) return "no " + kind + " named " + Quote(name);
    return "";
  }

 private:
  struct PendingRef {
    Json ref;
    std::string file;
    std::string at;
    std::function<std::string(GameObject*)> assign;
  };
  // Where references are resolved: the scene (root null) or one template's tree.
  struct Scope {
    GameObject* root = nullptr;
    std::vector<PendingRef> refs;
  };

  void ErrorIn(const std::string& file, const std::string& at, const std::string& msg) {
    failed_ = true;
    if (errors_.size() >= kMaxErrors) {
      if (errors_.size() == kMaxErrors) errors_.push_back("... more problems not shown");
      return;
    }
    std::string line = file;
    if (!at.empty()) line += ": " + at;
    errors_.push_back(line + ": " + msg);
  }
  void Error(const std::string& at, const std::string& msg) { ErrorIn(file_, at, msg); }

  // Reports each unknown key and lets the caller go on with the known ones, so one load shows
  // several mistakes together; the reported error is enough to make the load fail.
  bool CheckKeys(const Json& j, const std::string& at, const std::vector<std::string>& allowed, const char* what) {
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
      Error(Join(at, it.key()),
            "unknown key in " + std::string(what) + Suggest(it.key(), allowed) + "; expected one of " + ListKeys(allowed));
      ok = false;
    }
    return ok;
  }

  void BuildSceneDoc(const Json& doc, const std::string& rel) {
    if (!doc.is_object()) {
      Error("", "expected a scene (an object with \"objects\"), got " + JsonTypeName(doc));
      return;
    }
    CheckKeys(doc, "", {"include", "layers", "objects"}, "a scene file");
    // Layers are named before includes and objects are built, so both can already use the names.
    // In turn the includes come before this file's own objects.
    if (auto it = doc.find("layers"); it != doc.end()) {
      if (!it->is_object()) Error("layers", "expected an object of layer names to numbers, got " + JsonTypeName(*it));
      else
        for (auto l = it->begin(); l != it->end(); ++l) {
          std::string at = "layers." + l.key();
          // Compared as long long before the cast to int, since a number such as 4294967296 could
          // otherwise wrap to a valid layer.
          if (!l->is_number_integer() || l->get<long long>() < 0 || l->get<long long>() >= Layers::kCount) {
            Error(at, "expected a layer number 0 to 31, got " + JsonTypeName(*l));
            continue;
          }
          int n = l->get<int>();
          if (!Layers::SetName(n, l.key()))
            Error(at, "layer " + std::to_string(n) + " is already named " + Quote(Layers::LayerToName(n)));
        }
    }
    if (auto it = doc.find("include"); it != doc.end()) {
      if (!it->is_array()) Error("include", "expected an array of scene files, got " + JsonTypeName(*it));
      else {
        std::string dir = std::filesystem::path(rel).parent_path().generic_string();
        for (size_t i = 0; i < it->size(); ++i) {
          const Json& inc = (*it)[i];
          std::string at = Index("", "include", i);
          if (!inc.is_string() || inc.get<std::string>().empty()) {
            Error(at, "expected a scene file name, got " + JsonTypeName(inc));
            continue;
          }
          // Includes are relative to the file that names them: in "city/main.json",
          // "../common/lamps.json" becomes "common/lamps.json" and passes, while
          // "../../lamps.json" becomes "../lamps.json" and is refused.
          std::string target = Normalize(dir.empty() ? inc.get<std::string>() : dir + "/" + inc.get<std::string>());
          if (target.rfind("..", 0) == 0 || (!target.empty() && target[0] == '/')) {
            Error(at, "an include must stay inside the scenes folder, got " + Quote(inc.get<std::string>()));
            continue;
          }
          BuildSceneFile(target, nullptr, target, file_, at);
        }
      }
    }
    auto it = doc.find("objects");
    if (it == doc.end()) return;
    if (!it->is_array()) {
      Error("objects", "expected an array of objects, got " + JsonTypeName(*it));
      return;
    }
    for (size_t i = 0; i < it->size(); ++i) BuildObject((*it)[i], nullptr, Index("", "objects", i), 0, "");
  }

  GameObject* NewObject(const std::string& name, Transform* parent) {
    GameObject* go;
    if (templateMode_) {
      go = world_.CreateTemplate(name);
      if (parent) go->transform()->SetParent(parent, false);
    } else {
      go = GameObject::Create(name, parent);
    }
    // Only objects without a parent are listed; they are what ResolveScope searches in a scene and
    // what a failed load destroys.
    if (!parent) createdRoots_.push_back(go);
    ++created_;
    return go;
  }

  // A plain object or a template instance; `defaultName` names a template's root.
  GameObject* BuildObject(const Json& j, Transform* parent, const std::string& at, int depth, const std::string& defaultName) {
    if (!j.is_object()) {
      Error(at, "expected an object, got " + JsonTypeName(j));
      return nullptr;
    }
    if (depth > kMaxDepth) {
      Error(at, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
      return nullptr;
    }
    // An object with a "template" key takes a different path with other allowed keys. A template's
    // own root may take it as well, which makes a variant: defaultName is then the variant's name.
    if (j.contains("template")) return BuildInstance(j, parent, at, depth, defaultName);
    CheckKeys(j, at, {"name", "tag", "layer", "active", "transform", "components", "children"}, "an object");
    std::string name = defaultName.empty() ? "GameObject" : defaultName;
    if (auto n = j.find("name"); n != j.end()) {
      if (n->is_string()) name = n->get<std::string>();
      else Error(Join(at, "name"), "expected a string, got " + JsonTypeName(*n));
    }
    GameObject* go = NewObject(name, parent);
    ApplyProperties(*go, j, at);
    if (auto c = j.find("components"); c != j.end()) ApplyComponents(*go, *c, Join(at, "components"), false);
    if (auto c = j.find("children"); c != j.end()) BuildChildren(*go, *c, at, depth);
    return go;
  }

  void BuildChildren(GameObject& go, const Json& c, const std::string& at, int depth) {
    if (!c.is_array()) {
      Error(Join(at, "children"), "expected an array of objects, got " + JsonTypeName(c));
      return;
    }
    for (size_t i = 0; i < c.size(); ++i) BuildObject(c[i], go.transform(), Index(at, "children", i), depth + 1, "");
  }

  // The order matters: the template tree is built complete, then the instance's name, properties
  // and components go over it, then the overrides. The instance's own children are added last, so
  // an override path cannot reach them and a child of the same name cannot make a path ambiguous.
  // An override can rename a child or add some, and paths handled after it see the result.
  GameObject* BuildInstance(const Json& j, Transform* parent, const std::string& at, int depth, const std::string& defaultName) {
    CheckKeys(j, at, {"template", "name", "tag", "layer", "active", "transform", "components", "children", "overrides"},
              "a template instance");
    const Json& t = j["template"];
    if (!t.is_string() || t.get<std::string>().empty()) {
      Error(Join(at, "template"), "expected a template name, got " + JsonTypeName(t));
      return nullptr;
    }
    GameObject* root = BuildTemplateTree(t.get<std::string>(), parent, at, depth);
    if (!root) return nullptr;
    // A template made from another one (a variant) is named after itself.
    if (!defaultName.empty()) root->name = defaultName;
    if (auto n = j.find("name"); n != j.end()) {
      if (n->is_string()) root->name = n->get<std::string>();
      else Error(Join(at, "name"), "expected a string, got " + JsonTypeName(*n));
    }
    ApplyProperties(*root, j, at);
    if (auto c = j.find("components"); c != j.end()) ApplyComponents(*root, *c, Join(at, "components"), true);
    if (auto o = j.find("overrides"); o != j.end()) {
      if (!o->is_object())
        Error(Join(at, "overrides"), "expected an object of child paths to overrides, got " + JsonTypeName(*o));
      else
        for (auto it = o->begin(); it != o->end(); ++it) {
          std::string oat = Join(at, "overrides[" + Quote(it.key()) + "]");
          std::string err;
          GameObject* child = WalkPath(root, it.key(), err);
          if (!child) {
            Error(oat, err + " in template " + Quote(t.get<std::string>()));
            continue;
          }
          ApplyOverride(*child, *it, oat, depth);
        }
    }
    if (auto c = j.find("children"); c != j.end()) BuildChildren(*root, *c, at, depth);
    return root;
  }

  // Works like an instance without a template: components change those already there before new
  // ones are added, and a "template" or "overrides" key is refused as unknown.
  void ApplyOverride(GameObject& go, const Json& j, const std::string& at, int depth) {
    if (!j.is_object()) {
      Error(at, "expected an object, got " + JsonTypeName(j));
      return;
    }
    CheckKeys(j, at, {"name", "tag", "layer", "active", "transform", "components", "children"}, "an override");
    if (auto n = j.find("name"); n != j.end()) {
      if (n->is_string()) go.name = n->get<std::string>();
      else Error(Join(at, "name"), "expected a string, got " + JsonTypeName(*n));
    }
    ApplyProperties(go, j, at);
    if (auto c = j.find("components"); c != j.end()) ApplyComponents(go, *c, Join(at, "components"), true);
    if (auto c = j.find("children"); c != j.end()) BuildChildren(go, *c, at, depth);
  }

  // tag, layer, transform and active (the name is taken by the caller).
  void ApplyProperties(GameObject& go, const Json& j, const std::string& at) {
    if (auto t = j.find("tag"); t != j.end()) {
      if (t->is_string()) go.tag = t->get<std::string>();
      else Error(Join(at, "tag"), "expected a string, got " + JsonTypeName(*t));
    }
    if (auto l = j.find("layer"); l != j.end()) {
      if (l->is_string()) {
        int n = Layers::NameToLayer(l->get<std::string>());
        if (n < 0) {
          std::vector<std::string> names;
          for (int i = 0; i < Layers::kCount; ++i)
            if (!Layers::LayerToName(i).empty()) names.push_back(Layers::LayerToName(i));
          Error(Join(at, "layer"), "unknown layer " + Quote(l->get<std::string>()) + Suggest(l->get<std::string>(), names));
        } else {
          go.layer = n;
        }
      } else if (l->is_number_integer() && l->get<long long>() >= 0 && l->get<long long>() < Layers::kCount) {
        go.layer = l->get<int>();
      } else {
        Error(Join(at, "layer"), "expected a layer name, got " + JsonTypeName(*l));
      }
    }
    if (auto t = j.find("transform"); t != j.end()) ApplyTransform(*go.transform(), *t, Join(at, "transform"));
    if (auto a = j.find("active"); a != j.end()) {
      if (a->is_boolean()) go.SetActive(a->get<bool>());
      else Error(Join(at, "active"), "expected true or false, got " + JsonTypeName(*a));
    }
  }

  void ApplyTransform(Transform& tr, const Json& j, const std::string& at) {
    if (!j.is_object()) {
      Error(at, "expected an object with position, rotation and scale, got " + JsonTypeName(j));
      return;
    }
    CheckKeys(j, at, {"position", "rotation", "scale"}, "a transform");
    // Far beyond any city, or scaled past what the physics can hold, is a content mistake.
    auto vec = [&](const char* key, Vec3& out) {
      auto it = j.find(key);
      if (it == j.end()) return false;
      // Scale has the tighter limit, 10000 against 1000000 for position and rotation. The values
      // are tested after the codec has read them, so one that overflowed to infinity as a float is
      // caught as well.
      const double limit = std::string_view(key) == "scale" ? kMaxScale : kMaxCoordinate;
      std::string e = CodecFor<Vec3>().Read(&out, *it, *this);
      for (float x : {out.x, out.y, out.z})
        if (e.empty() && (!std::isfinite(x) || std::fabs(x) > limit))
          e = "each value must be a finite number from " + std::to_string(int(-limit)) + " to " + std::to_string(int(limit));
      if (!e.empty()) {
        Error(Join(at, key), e);
        return false;
      }
      return true;
    };
    // Reads go into a copy and reach the transform only when vec returns true, so an absent or
    // refused key leaves the transform's value as it was. The rotation is given as Euler angles
    // and replaces the old one whole.
    Vec3 v = tr.localPosition();
    if (vec("position", v)) tr.SetLocalPosition(v);
    Vec3 e;
    if (vec("rotation", e)) tr.SetLocalRotation(QuatFromEuler(e));
    v = tr.localScale();
    if (vec("scale", v)) tr.SetLocalScale(v);
  }

  // On an instance or override, the n-th entry of a type changes the n-th component of that type already
  // there; further entries add components.
  void ApplyComponents(GameObject& go, const Json& list, const std::string& at, bool overriding) {
    if (!list.is_array()) {
      Error(at, "expected an array of components, got " + JsonTypeName(list));
      return;
    }
    std::unordered_map<const TypeInfo*, int> seen;
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& c = list[i];
      std::string cat = Join(at, "[" + std::to_string(i) + "]");
      if (!c.is_object()) {
        Error(cat, "expected a component (an object with \"type\"), got " + JsonTypeName(c));
        continue;
      }
      CheckKeys(c, cat, {"type", "enabled", "fields"}, "a component");
      auto tn = c.find("type");
      if (tn == c.end() || !tn->is_string()) {
        Error(Join(cat, "type"), tn == c.end() ? "missing: every component names its type"
                                               : "expected a component type name, got " + JsonTypeName(*tn));
        continue;
      }
      const std::string typeName = tn->get<std::string>();
      const TypeInfo* type = TypeRegistry::Find(typeName);
      if (typeName == "Transform") {
        Error(Join(cat, "type"), "the transform is given by the object's \"transform\", not as a component");
        continue;
      }
      if (!type || !type->isComponent) {
        std::vector<std::string> names;
        for (const TypeInfo* t : TypeRegistry::All())
          if (t->isComponent && t->create) names.push_back(t->name);
        Error(Join(cat, "type"), "unknown component type " + Quote(typeName) + Suggest(typeName, names));
        continue;
      }
      Component* comp = nullptr;
      if (overriding) {
        // How many entries of this type came before tells which existing component is meant. On an
        // object with one A, the list A, A changes the existing one with want = 0; the second
        // entry has want = 1, finds no match and adds a component. The exact type must match, so a
        // derived one does not count.
        int want = seen[type]++;
        for (const auto& existing : go.components())
          if (&existing->type() == type && want-- == 0) {
            comp = existing.get();
            break;
          }
      }
      if (!comp) {
        if (!type->create) {
          Error(Join(cat, "type"), Quote(typeName) + " cannot be added from content (abstract or without a default constructor)");
          continue;
        }
        comp = go.AddComponent(*type);
        if (!comp) {
          Error(Join(cat, "type"), "cannot add " + Quote(typeName));
          continue;
        }
      }
      if (auto e = c.find("enabled"); e != c.end()) {
        if (e->is_boolean()) comp->SetEnabled(e->get<bool>());
        else Error(Join(cat, "enabled"), "expected true or false, got " + JsonTypeName(*e));
      }
      if (auto f = c.find("fields"); f != c.end()) ApplyFields(*comp, *f, Join(cat, "fields"));
    }
  }

  void ApplyFields(Component& comp, const Json& fields, const std::string& at) {
    const TypeInfo& type = comp.type();
    if (!fields.is_object()) {
      Error(at, "expected an object of field values, got " + JsonTypeName(fields));
      return;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      std::string fat = Join(at, it.key());
      const FieldInfo* fi = type.FindField(it.key());
      if (!fi) {
        std::vector<std::string> names;
        for (const FieldInfo* f : type.AllFields()) names.push_back(f->name);
        Error(fat, type.name + " has no field " + Quote(it.key()) + Suggest(it.key(), names));
        continue;
      }
      // ResolveObject reads at_ while the codec runs, so the field's place must be set before
      // Read; it is cleared after the loop.
      at_ = fat;
      void* field = fi->access(&comp);
      std::string err = fi->codec->Read(field, it.value(), *this);
      // The range is checked on the value already stored in the field. An out-of-range value is
      // thus in the component for a while, but the error fails the load, which destroys the
      // object.
      if (err.empty()) err = fi->CheckRange(field);
      if (!err.empty()) {
        FoldCodecLocation(fat, err);
        Error(fat, err);
      }
    }
    at_.clear();
  }

  // ---- references ----

  // A strict walk down child names: an ambiguous step is an error, not a guess.
  static GameObject* WalkPath(GameObject* from, std::string_view path, std::string& err) {
    GameObject* cur = from;
    std::string walked = from->name;
    // An empty path returns the starting object itself, which is how "/Car" reaches the root Car
    // in ResolveScope. Objects being destroyed are passed over, so a leftover with the same name
    // neither matches nor makes a step ambiguous. In "Body//Wheel" the second step is an empty
    // name, which fails unless a child has one.
    while (!path.empty()) {
      size_t slash = path.find('/');
      std::string_view part = path.substr(0, slash);
      GameObject* next = nullptr;
      int n = 0;
      for (Transform* c : cur->transform()->children())
        if (c->gameObject()->name == part && !c->gameObject()->isDestroying()) {
          if (!next) next = c->gameObject();
          ++n;
        }
      if (n == 0) {
        err = "no child " + Quote(part) + " under " + Quote(walked);
        return nullptr;
      }
      if (n > 1) {
        err = std::to_string(n) + " children of " + Quote(walked) + " are named " + Quote(part);
        return nullptr;
      }
      walked += "/" + std::string(part);
      cur = next;
      if (slash == std::string_view::npos) break;
      path = path.substr(slash + 1);
    }
    return cur;
  }

  static void IndexTree(GameObject* g, std::unordered_map<std::string, std::vector<GameObject*>>& idx) {
    std::vector<GameObject*> stack{g};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      idx[o->name].push_back(o);
      for (Transform* c : o->transform()->children()) stack.push_back(c->gameObject());
    }
  }

  void ResolveScope(Scope& s) {
    if (s.refs.empty()) return;
    std::unordered_map<std::string, std::vector<GameObject*>> byName;
    std::unordered_map<std::string, std::vector<GameObject*>> roots;
    if (s.root) {
      IndexTree(s.root, byName);
    } else {
      // createdRoots_ also holds the roots from included files, so a reference can cross from one
      // file of the scene to another.
      for (GameObject* r : createdRoots_) {
        if (r->isDestroying()) continue;
        IndexTree(r, byName);
        roots[r->name].push_back(r);
      }
      // Objects kept from the scene before can be named too.
      for (GameObject* r : world_.RootObjects())
        if (r->keepOnLoad() && !r->isDestroying()) {
          IndexTree(r, byName);
          roots[r->name].push_back(r);
        }
    }
    std::vector<PendingRef> refs;
    refs.swap(s.refs);
    for (auto& p : refs) {
      std::string text = p.ref.get<std::string>();
      std::string err;
      GameObject* target = nullptr;
      if (text.empty()) {
        err = "expected an object path or name, got an empty text";
      } else if (text.find('/') != std::string::npos) {
        // For "/Car/Wheel" the leading slash goes, first is "Car" and rest is "Wheel". In a scene
        // first must name exactly one root; the remainder is walked below it.
        std::string_view path = text;
        if (path[0] == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string first(path.substr(0, slash));
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (s.root) {
          // Inside a template a path starts below its root (the root's own name may lead it).
          target = WalkPath(s.root, path, err);
          if (!target && first == s.root->name) {
            std::string err2;
            target = WalkPath(s.root, rest, err2);
          }
        } else {
          auto it = roots.find(first);
          if (it == roots.end()) err = "no root object " + Quote(first) + " for the path " + Quote(text);
          else if (it->second.size() > 1) err = std::to_string(it->second.size()) + " root objects are named " + Quote(first);
          else target = WalkPath(it->second[0], rest, err);
        }
      } else {
        auto it = byName.find(text);
        if (it == byName.end()) {
          err = s.root ? "no object " + Quote(text) +
                             " in the template (a template refers only to its own objects; set the reference on the instance)"
                       : "no object " + Quote(text) + " in the scene";
        } else if (it->second.size() > 1) {
          err = std::to_string(it->second.size()) + " objects are named " + Quote(text) + "; give a path";
        } else {
          target = it->second[0];
        }
      }
      // The result replaces err, which may still hold the first walk's message when the second try
      // inside a template found the object.
      if (target) err = p.assign(target);
      if (!err.empty()) ErrorIn(p.file, p.at, err);
    }
  }

  // Defined further down, because it calls TemplateObject, which in turn needs the complete
  // Builder.
  void ResolveTemplateRefs();

  const Json* TemplateDoc(const std::string& name, const std::string& at) {
    auto& docs = session_.templateDocs;
    if (auto it = docs.find(name); it != docs.end()) return it->second.get();
    // The failure was reported when it first happened; here it only marks this Builder as failed,
    // so the load still fails without a second message.
    if (auto it = session_.templateDocErrors.find(name); it != session_.templateDocErrors.end()) {
      failed_ = true;
      return nullptr;
    }
    std::string path = Resources::FindFile("templates/" + name + ".json");
    std::string text, err;
    auto doc = std::make_shared<Json>();
    if (path.empty()) {
      err = "no template " + Quote(name) + " (looked for templates/" + name + ".json in the content folders)";
      Error(at, err);
    } else if (!ReadFile(path, text)) {
      err = "cannot read " + path;
      Error(at, err);
    } else if (!ParseJson(text, "templates/" + name + ".json", *doc, err)) {
      failed_ = true;
      errors_.push_back(err);
    } else if (!doc->is_object()) {
      err = "expected one object tree, got " + JsonTypeName(*doc);
      ErrorIn("templates/" + name + ".json", "", err);
    }
    // The error is remembered for the whole load, so a missing or malformed template is not looked
    // up and parsed again at each use.
    if (!err.empty()) {
      session_.templateDocErrors[name] = err;
      return nullptr;
    }
    docs[name] = doc;
    return doc.get();
  }

  World& world_;
  bool templateMode_;
  LoadSession& session_;
  std::vector<std::string>& errors_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::vector<PendingRef> templateRefs_;
  std::vector<std::string> includeStack_;
  std::unordered_map<std::string, std::string> included_;  // file -> where it was included
  std::vector<std::string> templateStack_;
  std::vector<GameObject*> createdRoots_;
  std::string file_;
  std::string at_;
  size_t created_ = 0;
  bool failed_ = false;
};

// Builds (or finds) the template object of a name within a load session.
GameObject* TemplateObject(World& w, LoadSession& session, const std::string& name, std::vector<std::string>& errors) {
  auto& cache = TemplateCache();
  if (auto it = cache.find(name); it != cache.end()) {
    // The handle may be dead when the object or its world is gone; the stale entry is then removed
    // and the template built anew.
    if (GameObject* g = it->second.get()) return g;
    cache.erase(it);
  }
  Builder b(w, true, session, errors);
  GameObject* root = b.BuildTemplateTree(name, nullptr, "", 0);
  if (root && !b.failed()) {
    // Cached before Finish, because resolving the template's own references calls back into this
    // function: a template that names itself, or two that name each other, finds the entry instead
    // of building without end.
    cache[name] = root;
    session.builtTemplates.push_back(name);
    // Its own template references come last, so a template may name itself (a spawner of its kind).
    b.Finish();
  }
  if (b.failed()) {
    // Finish can fail after the entry was cached, so the entry goes as well as the objects.
    cache.erase(name);
    for (GameObject* g : b.createdRoots()) w.DestroyNow(g);
    return nullptr;
  }
  return root;
}

void Builder::ResolveTemplateRefs() {
  std::vector<PendingRef> refs;
  refs.swap(templateRefs_);
  for (auto& p : refs) {
    auto t = p.ref.find("template");
    // The object must hold exactly one key, "template", with a non-empty text. The bad value is
    // dumped with invalid UTF-8 replaced, because the default handler would throw.
    if (p.ref.size() != 1 || t == p.ref.end() || !t->is_string() || t->get<std::string>().empty()) {
      ErrorIn(p.file, p.at,
              "expected an object reference (a path or name) or {\"template\": NAME}, got " +
                  p.ref.dump(-1, ' ', false, Json::error_handler_t::replace));
      continue;
    }
    std::string name = t->get<std::string>();
    size_t before = errors_.size();
    GameObject* g = TemplateObject(world_, session_, name, errors_);
    if (!g) {
      // When the attempt added no message of its own, the cause was reported earlier, and the text
      // points back to it.
      if (errors_.size() == before) ErrorIn(p.file, p.at, "template " + Quote(name) + " could not be built (see above)");
      else ErrorIn(p.file, p.at, "template " + Quote(name) + " could not be built");
      continue;
    }
    std::string err = p.assign(g);
    if (!err.empty()) ErrorIn(p.file, p.at, err);
  }
}

LoadResult Run(World& world, const std::string& rel, const Json* doc, const std::string& label) {
  LoadResult r;
  LoadSession session;
  // Held until the function returns, so the building and, on failure, the destroying below both
  // happen inside one batch.
  World::Batch batch(world);
  Builder b(world, false, session, r.errors);
  bool threw = false;
  try {
    b.BuildSceneFile(rel, doc, label, label, "");
    // References are resolved only when the whole build went well; otherwise objects missing
    // because of an earlier error would add misleading messages.
    if (!b.failed()) b.Finish();
  } catch (const std::exception& e) {
    // Bad content must never take the game down; whatever a component's constructor throws included.
    threw = true;
    r.errors.push_back(label + ": could not be loaded: " + e.what());
  }
  r.ok = !threw && !b.failed();
  if (r.ok) {
    r.objects = b.createdCount();
    return r;
  }
  if (r.errors.empty()) r.errors.push_back(label + ": could not be loaded");
  // All or nothing: what was built is taken away before anything woke.
  for (GameObject* g : b.createdRoots())
    if (!g->isDestroying()) world.DestroyNow(g);
  auto& cache = TemplateCache();
  // Only templates this load built are removed; ones cached by earlier loads stay. An entry may
  // already be missing, because TemplateObject erases it when the template itself fails.
  for (const auto& name : session.builtTemplates) {
    auto it = cache.find(name);
    if (it == cache.end()) continue;
    if (GameObject* g = it->second.get()) world.DestroyNow(g);
    cache.erase(it);
  }
  for (const auto& e : r.errors) LogError(e);
  return r;
}

// ---- store kinds ----

struct SceneFile {
  std::string path;
  Json doc;
};
struct TemplateFile {
  std::string path;
  Json doc;
};

// Gives null for a missing file without a word, and for malformed JSON with the error logged; an
// unreadable file leaves err empty and so is silent too.
std::shared_ptr<Json> LoadJsonAsset(const std::string& rel) {
  std::string path = Resources::FindFile(rel);
  if (path.empty()) return nullptr;
  std::string text, err;
  auto doc = std::make_shared<Json>();
  if (!ReadFile(path, text) || !ParseJson(text, rel, *doc, err)) {
    if (!err.empty()) LogError(err);
    return nullptr;
  }
  return doc;
}

}  // namespace
}  // namespace vz::content

namespace vz {
// The specialisations must stand in namespace vz and before RegisterKinds, whose RegisterLoader
// calls use them; that is why vz::content is closed and reopened around them.
template <>
struct ResourceKind<content::SceneFile> {
  static constexpr const char* name = "scene";
};
template <>
struct ResourceKind<content::TemplateFile> {
  static constexpr const char* name = "template";
};
}  // namespace vz

namespace vz::content {
namespace {
// Runs from the static initialiser below and again from Install, and the flag makes the second
// call do nothing.
void RegisterKinds() {
  static bool done = false;
  if (done) return;
  done = true;
  Resources::RegisterLoader<SceneFile>([](const std::string& name) -> std::shared_ptr<SceneFile> {
    auto doc = LoadJsonAsset("scenes/" + name + ".json");
    if (!doc) return nullptr;
    return std::make_shared<SceneFile>(SceneFile{Resources::FindFile("scenes/" + name + ".json"), std::move(*doc)});
  });
  Resources::RegisterLoader<TemplateFile>([](const std::string& name) -> std::shared_ptr<TemplateFile> {
    auto doc = LoadJsonAsset("templates/" + name + ".json");
    if (!doc) return nullptr;
    return std::make_shared<TemplateFile>(TemplateFile{Resources::FindFile("templates/" + name + ".json"), std::move(*doc)});
  });
}
const bool kKindsRegistered = (RegisterKinds(), true);
}  // namespace

bool ParseJson(std::string_view text, const std::string& label, Json& out, std::string& error) {
  std::string why;
  if (ReadJsonText(text, out, why, JsonReadOptions{.allowComments = true})) return true;
  // The place comes first in why, so the search below begins just past the label's own ": "
  // (label.size() + 2), and a colon inside the label is not hit.
  error = label + ": " + why;
  // "line 3, column 5: syntax error ..." -> "line 3, column 5: malformed JSON: syntax error ..."
  if (size_t p = error.find(": ", label.size() + 2); p != std::string::npos) error.insert(p + 2, "malformed JSON: ");
  return false;
}

LoadResult LoadScene(World& world, const std::string& name) { return Run(world, name + ".json", nullptr, name + ".json"); }

// Used as the world's scene builder by Install. A missing file gives ok = false, but it is logged
// once per scene name for the whole process and not as an error; problems inside an existing file
// are still logged by Run.
LoadResult LoadListedScene(World& world, const std::string& name) {
  std::string rel = name + ".json";
  if (!Resources::FindFile("scenes/" + rel).empty()) return LoadScene(world, name);
  // The world recovers by opening another scene of its list (and says so); the reason is told once.
  LoadResult r;
  r.ok = false;
  r.errors.push_back(rel + ": no scene file " + Quote(rel) + " (looked for scenes/" + rel + " in the content folders)");
  static std::unordered_set<std::string> told;
  if (told.insert(name).second) Log("Scene '", name, "' has no scene file in the content folders");
  return r;
}

// Reads path straight from disk, not through the content folders. Only the label decides where
// includes are looked for: "city/test.json" makes them relative to scenes/city/.
LoadResult LoadSceneFile(World& world, const std::string& path, const std::string& label) {
  std::string text, err;
  if (!ReadFile(path, text)) {
    LoadResult r;
    r.ok = false;
    r.errors.push_back(label + ": cannot read " + path);
    LogError(r.errors.back());
    return r;
  }
  return LoadSceneText(world, text, label, std::filesystem::path(label).parent_path().generic_string());
}

LoadResult LoadSceneText(World& world, std::string_view text, const std::string& label, const std::string& includeBase) {
  Json doc;
  std::string err;
  if (!ParseJson(text, label, doc, err)) {
    LoadResult r;
    r.ok = false;
    r.errors.push_back(err);
    LogError(err);
    return r;
  }
  // Includes of a text are found relative to includeBase under scenes/.
  std::string rel = includeBase.empty() ? std::string() : includeBase + "/";
  // With label "tools/a.json" and includeBase "city", rel is "city/a.json": an include of "b.json"
  // is then read from scenes/city/, and one of "a.json" is reported as the scene including itself.
  // The file rel names is not read, as the parsed document is passed along.
  rel += std::filesystem::path(label).filename().generic_string();
  return Run(world, rel, &doc, label);
}

GameObject* Template(const std::string& name, std::string* error) {
  World* w = World::Current();
  if (!w) {
    if (error) *error = "no world";
    return nullptr;
  }
  // A fresh session each time, so a template that failed before is read and tried again, while a
  // built one comes from the cache without being parsed again.
  LoadSession session;
  std::vector<std::string> errors;
  GameObject* g = TemplateObject(*w, session, name, errors);
  if (!g) {
    std::string m;
    for (const auto& e : errors) m += (m.empty() ? "" : "\n") + e;
    if (m.empty()) m = "template " + Quote(name) + " could not be built";
    if (error) *error = m;
    else
      for (const auto& e : errors) LogError(e);
  }
  return g;
}

void Install(World& world) {
  RegisterKinds();
  world.SetSceneBuilder([](World& w, const std::string& name) { return LoadListedScene(w, name).ok; });
}

// VZ_CONTENT_PATH, when set and not empty, replaces the built-in folders altogether. Empty pieces
// are skipped, so "a::b" gives a and b.
std::vector<std::string> DefaultSearchPaths() {
  std::vector<std::string> out;
  if (const char* env = std::getenv("VZ_CONTENT_PATH"); env && *env) {
    std::string s = env;
    size_t start = 0;
    while (start <= s.size()) {
      size_t end = s.find(':', start);
      if (end == std::string::npos) end = s.size();
      if (end > start) out.push_back(s.substr(start, end - start));
      start = end + 1;
    }
    return out;
  }
  std::error_code ec;
#ifdef VZ_CONTENT_SOURCE_DIR
  if (std::filesystem::is_directory(VZ_CONTENT_SOURCE_DIR, ec)) out.push_back(VZ_CONTENT_SOURCE_DIR);
#endif
#ifdef VZ_CONTENT_BINARY_DIR
  out.push_back(VZ_CONTENT_BINARY_DIR);
#endif
  // The folders near the program are added when nothing was found or the first entry is not a
  // directory; they go after the entries already there. For a program at /opt/build/app/game they
  // are /opt/build/app/content, /opt/build/content and /opt/content, as far as these exist.
  if (out.empty() || !std::filesystem::is_directory(out.front(), ec)) {
    // A moved build: the content folder next to the program, or the one two levels up (build/app/).
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
      for (auto p : {exe.parent_path() / "content", exe.parent_path().parent_path() / "content",
                     exe.parent_path().parent_path().parent_path() / "content"})
        if (std::filesystem::is_directory(p, ec)) out.push_back(p.string());
    }
  }
  if (out.empty()) out.push_back("content");
  return out;
}

}  // namespace vz::content
