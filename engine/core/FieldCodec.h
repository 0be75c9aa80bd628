// The interface every field codec offers: reading a field from content JSON, writing it back, copying it
// for Instantiate, walking into lists and records. The core copies fields through it; the codecs of each
// field type are engine/reflect's (engine/reflect/Codec.h).
#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vz {

class GameObject;
class Object;

using Json = nlohmann::json;

// Where references in content are resolved. The content loader resolves after every object of the
// file exists; the automation runner resolves at once.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // `assign` runs once the object named by `ref` is known; it returns an error text or "".
  virtual void ResolveObject(const Json& ref, std::function<std::string(GameObject*)> assign) = 0;
  // Checks an asset name of a kind ("sound", "clip", "texture", "template"...); "" when fine.
  virtual std::string CheckAsset(const std::string& kind, const std::string& name) { return ""; }
};

// Maps originals to copies while Instantiate copies a tree, so handles inside it follow.
struct CopyContext {
  std::unordered_map<const Object*, Object*> map;
  Object* Map(Object* o) const {
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  }
};

class Codec {
 public:
  virtual ~Codec() = default;
  // What content must give, for errors: "a number", "true or false", "an object reference".
  virtual std::string Expected() const = 0;
  // Returns "" on success or what was wrong.
  virtual std::string Read(void* field, const Json& j, ReadContext& ctx) const = 0;
  virtual Json Write(const void* field) const = 0;
  virtual void Copy(void* dst, const void* src, const CopyContext& ctx) const = 0;
  // Lists: length and element access; records: member access. nullptr when not applicable.
  virtual int Length(const void* field) const { return -1; }
  virtual void* Element(void* field, size_t i, const Codec*& codec) const { return nullptr; }
  virtual void* Member(void* field, std::string_view name, const Codec*& codec) const { return nullptr; }
  // Handles: the object a handle field points at (for runner paths like "QuestManager.infoBox").
  virtual GameObject* Target(const void* field) const { return nullptr; }
  virtual bool IsHandle() const { return false; }
};

}  // namespace vz
