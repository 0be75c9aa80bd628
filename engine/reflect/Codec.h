// Field codecs, one for each field type (the interface is engine/core/FieldCodec.h): reading a field from
// content JSON, writing it back, copying it for Instantiate, and walking into lists and records for the
// automation runner.
#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/reflect/Type.h"

namespace vz {

// Holds the references read inside a value until the whole value is accepted.
class HeldRefs final : public ReadContext {
 public:
  // Keeps only a reference, so the outer context must outlive this object. Destroying it without
  // calling PassOn drops the held references, which is how a refused value leaves nothing behind.
  explicit HeldRefs(ReadContext& outer) : outer_(outer) {}
  // Only queues the request. The JSON is copied, so the queue does not depend on the caller's
  // value staying alive.
  void ResolveObject(const Json& ref, std::function<std::string(GameObject*)> assign) override {
    held_.emplace_back(ref, std::move(assign));
  }
  // Asset checks are not held back: the codec needs the answer at once to accept or refuse the
  // name, and no pointer to a field is handed over.
  std::string CheckAsset(const std::string& kind, const std::string& name) override { return outer_.CheckAsset(kind, name); }
  // Hands the requests on in the order they were read. The callbacks are moved out, so the queue
  // is cleared and a second call passes nothing.
  void PassOn() {
    for (auto& [ref, assign] : held_) outer_.ResolveObject(ref, std::move(assign));
    held_.clear();
  }

 private:
  ReadContext& outer_;
  // The callbacks hold raw addresses of fields inside the value being read, so that storage must
  // stay where it is until they have run.
  std::vector<std::pair<Json, std::function<std::string(GameObject*)>>> held_;
};

std::string JsonTypeName(const Json& j);

namespace codec {

// Handles bool, integers, floating-point numbers and std::string. In each method bool is tested
// before the integer branch, because std::is_integral_v is true for bool as well.
template <class T>
class Scalar final : public Codec {
 public:
  std::string Expected() const override {
    if constexpr (std::is_same_v<T, bool>) return "true or false";
    else if constexpr (std::is_integral_v<T>) return "an integer";
    else if constexpr (std::is_floating_point_v<T>) return "a number";
    else return "a string";
  }
  std::string Read(void* f, const Json& j, ReadContext&) const override {
    T& v = *static_cast<T*>(f);
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) return Bad(j);
      v = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
      // Whole numbers written as floats are accepted too: 3.0 survives the trip through long long
      // and is stored as 3, while 3.5 comes back as 3.0, differs and is refused.
      if (j.is_number_integer()) v = T(j.get<long long>());
      else if (j.is_number_float() && j.get<double>() == double((long long)j.get<double>())) v = T(j.get<double>());
      else return Bad(j);
    } else if constexpr (std::is_floating_point_v<T>) {
      // Integers pass is_number as well, so content may write 2 for a field that holds 2.0.
      if (!j.is_number()) return Bad(j);
      v = T(j.get<double>());
    } else {
      if (!j.is_string()) return Bad(j);
      v = j.get<std::string>();
    }
    return "";
  }
  Json Write(const void* f) const override { return Json(*static_cast<const T*>(f)); }
  void Copy(void* d, const void* s, const CopyContext&) const override { *static_cast<T*>(d) = *static_cast<const T*>(s); }

 private:
  std::string Bad(const Json& j) const { return "expected " + Expected() + ", got " + JsonTypeName(j); }
};

// V only needs to be indexable from 0 to N - 1 and assignable. CodecFor pairs N with the matching
// type, and a wrong N would read or write past the vector's components.
template <int N, class V>
class Vector final : public Codec {
 public:
  std::string Expected() const override { return "an array of " + std::to_string(N) + " numbers"; }
  std::string Read(void* f, const Json& j, ReadContext&) const override {
    if (!j.is_array() || int(j.size()) != N) return "expected " + Expected() + ", got " + JsonTypeName(j);
    V& v = *static_cast<V*>(f);
    for (int i = 0; i < N; ++i) {
      // The message names the bad element: [1, true, 3] for a Vec3 gives "expected an array of 3
      // numbers, got true at [1]".
      if (!j[size_t(i)].is_number())
        return "expected " + Expected() + ", got " + JsonTypeName(j[size_t(i)]) + " at [" + std::to_string(i) + "]";
      v[i] = j[size_t(i)].template get<float>();
    }
    return "";
  }
  Json Write(const void* f) const override {
    const V& v = *static_cast<const V*>(f);
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  void Copy(void* d, const void* s, const CopyContext&) const override { *static_cast<V*>(d) = *static_cast<const V*>(s); }
};

class ColorCodec final : public Codec {
 public:
  std::string Expected() const override { return "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)])"; }
  std::string Read(void* f, const Json& j, ReadContext&) const override;
  Json Write(const void* f) const override;
  void Copy(void* d, const void* s, const CopyContext&) const override {
    *static_cast<Color*>(d) = *static_cast<const Color*>(s);
  }
};

// A rotation in content is Euler degrees [x, y, z].
class QuatCodec final : public Codec {
 public:
  std::string Expected() const override { return "Euler angles [x, y, z] in degrees"; }
  std::string Read(void* f, const Json& j, ReadContext&) const override;
  Json Write(const void* f) const override;
  void Copy(void* d, const void* s, const CopyContext&) const override { *static_cast<Quat*>(d) = *static_cast<const Quat*>(s); }
};

// A reference field to a GameObject, a Transform or a component type. Content names only the
// object; T decides what is taken from it, so the component's type is never written out.
template <class T>
class Handle final : public Codec {
 public:
  std::string Expected() const override { return "an object reference (a path or name, or {\"template\": NAME}) or null"; }
  std::string Read(void* f, const Json& j, ReadContext& ctx) const override {
    auto* r = static_cast<Ref<T>*>(f);
    if (j.is_null()) {
      r->Reset();
      return "";
    }
    // A string names an object; an object form ({"template": "Thug"}) is for the context to interpret.
    if (!j.is_string() && !j.is_object()) return "expected " + Expected() + ", got " + JsonTypeName(j);
    // The callback captures the address of the field, not a copy, so the field must still be at
    // that address when the context runs it. For a transform or component the object must not be
    // null. It answers "" on success, otherwise the problem as text.
    ctx.ResolveObject(j, [r](GameObject* go) -> std::string {
      if constexpr (std::is_same_v<T, GameObject>) *r = go;
      else if constexpr (std::is_same_v<T, Transform>) *r = go->transform();
      else {
        // The component is looked up only once the object is known, so an object lacking it is
        // reported through the callback's result, not by Read.
        T* c = go->GetComponent<T>();
        if (!c) return "object \"" + go->name + "\" has no " + TypeOf<T>().name;
        *r = c;
      }
      return "";
    });
    // Success here means only that the form of the reference was accepted; whether it fits is
    // known when the callback runs.
    return "";
  }
  Json Write(const void* f) const override {
    const T* p = static_cast<const Ref<T>*>(f)->get();
    if (!p) return nullptr;
    // A template is not in the scene: it is named by its root, as content names it.
    if (!p->transform()->parent() && p->transform()->gameObject()->isTemplate())
      return Json{{"template", p->transform()->gameObject()->name}};
    // Transform and component references are written as the path of their object, which Read
    // accepts as a string and narrows to T again.
    return p->transform()->Path();
  }
  // The target goes through ctx.Map, so the context decides what the copy points at; a plain
  // assignment would keep the source's target. Map must answer a pointer that really is a T, since
  // the cast is unchecked. An unset reference stays unset without asking.
  void Copy(void* d, const void* s, const CopyContext& ctx) const override {
    T* p = static_cast<const Ref<T>*>(s)->get();
    *static_cast<Ref<T>*>(d) = p ? static_cast<T*>(ctx.Map(p)) : nullptr;
  }
  // Answers the object that owns the target, whichever kind of reference this is. The const_cast
  // is there because the interface hands out a non-const object.
  GameObject* Target(const void* f) const override {
    const T* p = static_cast<const Ref<T>*>(f)->get();
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) return const_cast<T*>(p);
    else return p->gameObject();
  }
  bool IsHandle() const override { return true; }
};

// An asset field is read and written by name, and null stands for no asset. The kind given to
// CheckAsset comes from ResourceKind<T>, so T needs a specialization with a name.
template <class T>
class AssetCodec final : public Codec {
 public:
  std::string Expected() const override { return std::string("the name of a ") + ResourceKind<T>::name + " or null"; }
  std::string Read(void* f, const Json& j, ReadContext& ctx) const override {
    auto* a = static_cast<Asset<T>*>(f);
    if (j.is_null()) {
      *a = Asset<T>();
      return "";
    }
    if (!j.is_string()) return "expected " + Expected() + ", got " + JsonTypeName(j);
    // A non-empty answer is the refusal text and is returned unchanged, before the field is
    // assigned.
    std::string err = ctx.CheckAsset(ResourceKind<T>::name, j.get<std::string>());
    if (!err.empty()) return err;
    *a = Asset<T>(j.get<std::string>());
    return "";
  }
  Json Write(const void* f) const override {
    const auto* a = static_cast<const Asset<T>*>(f);
    // An empty name becomes null, the form Read accepts for an unset asset.
    if (a->name.empty()) return nullptr;
    return a->name;
  }
  void Copy(void* d, const void* s, const CopyContext&) const override {
    *static_cast<Asset<T>*>(d) = *static_cast<const Asset<T>*>(s);
  }
};

// The order of entries matters: EnumCodec lists names in this order and writes the first one whose
// value matches.
struct EnumTable {
  std::vector<std::pair<std::string, int>> entries;
};

class EnumCodec final : public Codec {
 public:
  explicit EnumCodec(const EnumTable* t, int size) : table_(t), size_(size) {}
  std::string Expected() const override;
  std::string Read(void* f, const Json& j, ReadContext&) const override;
  Json Write(const void* f) const override;
  void Copy(void* d, const void* s, const CopyContext&) const override;

 private:
  int Get(const void* f) const;
  void Set(void* f, int v) const;
  // Not owned. The table is consulted on each call, not copied at construction, so names
  // registered after the codec was created still count.
  const EnumTable* table_;
  // The enum's size in bytes, which selects the integer width used by Get and Set.
  int size_;
};

template <class E>
EnumTable& EnumTableOf() {
  // Created on first use, so EnumRegistrar and CodecFor reach the same table whichever runs first
  // during static initialization across source files.
  static EnumTable t;
  return t;
}

// The element codec is looked up inside each method instead of being stored, so creating a list's
// codec does not first need its element's codec.
template <class E>
class List final : public Codec {
 public:
  std::string Expected() const override { return "an array of " + CodecFor<E>().Expected(); }
  std::string Read(void* f, const Json& j, ReadContext& ctx) const override {
    if (!j.is_array()) return "expected " + Expected() + ", got " + JsonTypeName(j);
    // A refused list leaves the field as it was. References inside resolve later into v's elements,
    // which the move below hands to the field without moving them; they are passed on only once the
    // whole list is read, so a refused list leaves none pointing into its freed elements.
    std::vector<E> v(j.size());
    const Codec& ec = CodecFor<E>();
    // For a list within a list, ctx is itself the outer list's HeldRefs: the inner PassOn moves
    // references up one level, and they reach the real context only when the outermost list is
    // accepted.
    HeldRefs held(ctx);
    for (size_t i = 0; i < j.size(); ++i) {
      std::string e = ec.Read(&v[i], j[i], held);
      // Each level puts its own position in front, so a nested error reads as a path, such as
      // "[2]: .speed: expected a number, got true".
      if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
    }
    *static_cast<std::vector<E>*>(f) = std::move(v);
    // The callbacks now point into the field's own elements, so the vector must not be resized or
    // replaced until the context has run them.
    held.PassOn();
    return "";
  }
  Json Write(const void* f) const override {
    const auto& v = *static_cast<const std::vector<E>*>(f);
    Json a = Json::array();
    for (const auto& e : v) a.push_back(CodecFor<E>().Write(&e));
    return a;
  }
  // Elements are copied through their codec so that references inside them go through ctx. The
  // list is cleared before resizing, so each element starts fresh with no leftover value. Source
  // and destination must be different vectors, since clearing one would empty the other.
  void Copy(void* d, const void* s, const CopyContext& ctx) const override {
    auto& dv = *static_cast<std::vector<E>*>(d);
    const auto& sv = *static_cast<const std::vector<E>*>(s);
    dv.clear();
    dv.resize(sv.size());
    for (size_t i = 0; i < sv.size(); ++i) CodecFor<E>().Copy(&dv[i], &sv[i], ctx);
  }
  int Length(const void* f) const override { return int(static_cast<const std::vector<E>*>(f)->size()); }
  // Gives the element's address together with the codec that understands it, so a caller can step
  // further in. Past the end it answers nullptr and leaves c alone. The address is good only until
  // the vector reallocates.
  void* Element(void* f, size_t i, const Codec*& c) const override {
    auto& v = *static_cast<std::vector<E>*>(f);
    if (i >= v.size()) return nullptr;
    c = &CodecFor<E>();
    return &v[i];
  }
};

// A plain record with its own registered fields (VZ_REFLECT on a struct).
template <class R>
class Record final : public Codec {
 public:
  std::string Expected() const override { return "an object with the fields of " + TypeOf<R>().name; }
  std::string Read(void* f, const Json& j, ReadContext& ctx) const override {
    if (!j.is_object()) return "expected " + Expected() + ", got " + JsonTypeName(j);
    const TypeInfo& t = TypeOf<R>();
    // Names are checked first, so a refused record changes nothing. Values are read in place: a
    // reference inside is resolved later, into the field itself (a copy would be gone by then).
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!t.FindField(it.key())) return "." + it.key() + ": " + t.name + " has no field \"" + it.key() + "\"";
    // The lookup cannot fail here, because the loop above has checked each name. Fields that the
    // JSON does not mention are not visited and keep the value they had.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const FieldInfo* fi = t.FindField(it.key());
      std::string e = fi->codec->Read(fi->access(f), it.value(), ctx);
      if (!e.empty()) return "." + it.key() + ": " + e;
    }
    return "";
  }
  // Writes every registered field, including those still at their default. The const_cast is
  // needed because access takes a plain pointer; the field is then only read.
  Json Write(const void* f) const override {
    Json o = Json::object();
    for (const FieldInfo* fi : TypeOf<R>().AllFields()) o[fi->name] = fi->codec->Write(fi->access(const_cast<void*>(f)));
    return o;
  }
  // Goes field by field so that references inside the record are mapped by ctx, which assigning
  // the whole struct would skip. Members that are not registered are not copied and keep the
  // destination's value.
  void Copy(void* d, const void* s, const CopyContext& ctx) const override {
    for (const FieldInfo* fi : TypeOf<R>().AllFields()) fi->codec->Copy(fi->access(d), fi->access(const_cast<void*>(s)), ctx);
  }
  // The named counterpart of a list's Element: an unknown name answers nullptr and leaves c
  // unchanged.
  void* Member(void* f, std::string_view name, const Codec*& c) const override {
    const FieldInfo* fi = TypeOf<R>().FindField(name);
    if (!fi) return nullptr;
    c = fi->codec;
    return fi->access(f);
  }
};

// This trait and the two below let CodecFor recognise a wrapper type and take out what it wraps:
// for std::vector<int>, value is true and Elem is int. The general template has no Elem, so test
// value first.
template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
  using Elem = E;
};
template <class T>
struct IsRef : std::false_type {};
template <class E>
struct IsRef<Ref<E>> : std::true_type {
  using Elem = E;
};
template <class T>
struct IsAsset : std::false_type {};
template <class E>
struct IsAsset<Asset<E>> : std::true_type {
  using Elem = E;
};

}  // namespace codec

// Enums used in fields are registered by name: VZ_ENUM(WrapMode, {{"Once", 0}, {"Loop", 2}}).
template <class E>
struct EnumRegistrar {
  // Appends in the order given, which is the order EnumCodec searches. A second registration of
  // the same enum adds to the same table instead of replacing it.
  EnumRegistrar(std::initializer_list<std::pair<const char*, E>> entries) {
    auto& t = codec::EnumTableOf<E>();
    for (auto& [n, v] : entries) t.entries.emplace_back(n, int(v));
  }
};
// Defines a static object, so the names are registered during static initialization. The line
// number in its name allows several uses in one file, but not two on one line. The variadic part
// is needed because commas inside braces still split macro arguments.
#define VZ_ENUM(E, ...) static ::vz::EnumRegistrar<E> VZ_CAT(vz_enum_, __LINE__)(__VA_ARGS__)

// Chooses the codec at compile time and keeps one instance per type. As a function-local static it
// is built on first use, and its address can be stored, as TypeBuilder does in FieldInfo::codec.
template <class T>
const Codec& CodecFor() {
  using namespace codec;
  if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_floating_point_v<T> ||
                std::is_same_v<T, std::string>) {
    static Scalar<T> c;
    return c;
  } else if constexpr (std::is_enum_v<T>) {
    // Shares the table that VZ_ENUM fills for the same type; an enum never registered gets an
    // empty one and is read and written as a number.
    static EnumCodec c(&EnumTableOf<T>(), int(sizeof(T)));
    return c;
  } else if constexpr (std::is_same_v<T, Vec2>) {
    static Vector<2, Vec2> c;
    return c;
  } else if constexpr (std::is_same_v<T, Vec3>) {
    static Vector<3, Vec3> c;
    return c;
  } else if constexpr (std::is_same_v<T, Vec4>) {
    static Vector<4, Vec4> c;
    return c;
  } else if constexpr (std::is_same_v<T, Color>) {
    static ColorCodec c;
    return c;
  } else if constexpr (std::is_same_v<T, Quat>) {
    static QuatCodec c;
    return c;
  } else if constexpr (IsRef<T>::value) {
    static Handle<typename IsRef<T>::Elem> c;
    return c;
  } else if constexpr (IsAsset<T>::value) {
    static AssetCodec<typename IsAsset<T>::Elem> c;
    return c;
  } else if constexpr (IsVector<T>::value) {
    static List<typename IsVector<T>::Elem> c;
    return c;
  } else {
    // Record must stay the last choice: strings, vectors, references and assets are classes too
    // and would otherwise land here. A raw pointer or other non-class type stops the build with
    // this message.
    static_assert(std::is_class_v<T>, "no codec for this field type");
    static Record<T> c;
    return c;
  }
}

}  // namespace vz
