// The handle table.
#include "engine/core/Object.h"

namespace vz {

uint32_t HandleTable::Add(Object* o, uint32_t& genOut) {
  uint32_t slot;
  // The most recently freed slot is reused first; its new generation keeps older handles to it
  // from matching.
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = uint32_t(slots_.size());
    slots_.push_back({});
  }
  slots_[slot].ptr = o;
  slots_[slot].gen = nextGen_++;
  // When the counter wraps, 0 is skipped: Ref reads it as unset, and Remove stamps freed slots
  // with it.
  if (nextGen_ == 0) nextGen_ = 1;
  genOut = slots_[slot].gen;
  return slot;
}

void HandleTable::Remove(uint32_t slot) {
  if (slot >= slots_.size()) return;
  slots_[slot].ptr = nullptr;
  slots_[slot].gen = 0;
  free_.push_back(slot);
}

size_t HandleTable::LiveCount() { return slots_.size() - free_.size(); }

void HandleTable::Clear() {
  slots_.clear();
  free_.clear();
}

}  // namespace vz
