// Base of everything a handle can point at, the handle table, and weak handles Ref<T>.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace vz {

class Object;

// Slots of live objects. A handle is (slot, generation); a freed slot's generation never matches
// again, so a handle to a destroyed object tests false. Generations are process-wide and never
// reused, so handles from an earlier World are dead in a new one.
class HandleTable {
 public:
  struct Slot {
    Object* ptr = nullptr;
    uint32_t gen = 0;
  };
  static uint32_t Add(Object* o, uint32_t& genOut);
  static void Remove(uint32_t slot);
  static Object* Get(uint32_t slot, uint32_t gen) {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.gen == gen ? s.ptr : nullptr;
  }
  static size_t LiveCount();
  static void Clear();

 private:
  static inline std::vector<Slot> slots_;
  static inline std::vector<uint32_t> free_;
  static inline uint32_t nextGen_ = 1;
};

class Object {
 public:
  Object() { slot_ = HandleTable::Add(this, gen_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { HandleTable::Remove(slot_); }
  uint32_t handleSlot() const { return slot_; }
  uint32_t handleGen() const { return gen_; }
  // Unique for the process; stable while the object lives.
  uint64_t instanceId() const { return (uint64_t(gen_) << 32) | slot_; }

  // Objects and components come from large pages of their own: a district's tens of thousands of
  // small objects, spread over ordinary pages, touch more pages each frame than the processor can map
  // at once (see ObjectPool.cpp).
  static void* operator new(std::size_t bytes);
  static void operator delete(void* p, std::size_t bytes);

 private:
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

// A weak handle. Tests false once its object is destroyed; never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {  // NOLINT: implicit from a pointer, like the engine's own object fields
    if (p) {
      slot_ = static_cast<const Object*>(p)->handleSlot();
      gen_ = static_cast<const Object*>(p)->handleGen();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const {
    if (!gen_) return nullptr;
    return static_cast<T*>(HandleTable::Get(slot_, gen_));
  }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferenced a handle to a missing or destroyed object");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  // The object this handle named, even if destroyed since (for logs and ordering).
  bool IsSet() const { return gen_ != 0; }
  void Reset() { slot_ = gen_ = 0; }

 private:
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace vz
