// An order of ids by key kept between frames: most of a frame's ids and keys are last frame's, so
// sorting starts from last frame's order and moves only what changed.
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace vz::gfx {

class IncrementalSort {
 public:
  using Entry = std::pair<uint64_t, uint32_t>;  // key, id

  // Sorts a frame's entries (ids unique, any order) by key, then id: the same order a full sort by
  // (key, id) gives. Ids are small numbers (they index a table).
  void Sort(std::vector<Entry>& entries) {
    // Last frame's order first: each id that was there goes back to its old place, new ones after.
    scratch_.assign(previous_.size(), Entry{0, kNone});
    fresh_.clear();
    for (const Entry& e : entries) {
      uint32_t r = e.second < rank_.size() ? rank_[e.second] : kNone;
      if (r != kNone && r < scratch_.size() && previous_[r] == e.second) scratch_[r] = e;
      else fresh_.push_back(e);
    }
    entries.clear();
    for (const Entry& e : scratch_)
      if (e.second != kNone) entries.push_back(e);
    size_t kept = entries.size();
    entries.insert(entries.end(), fresh_.begin(), fresh_.end());
    // Insertion sort while it stays cheap; a new view (a cut, a teleport) falls back to a full sort.
    size_t budget = 8 * entries.size() + 64, moves = 0;
    bool full = fresh_.size() > kept;
    for (size_t i = 1; i < entries.size() && !full; ++i) {
      Entry e = entries[i];
      size_t j = i;
      while (j > 0 && Less(e, entries[j - 1])) {
        entries[j] = entries[j - 1];
        --j;
        if (++moves > budget) break;
      }
      entries[j] = e;
      if (moves > budget) full = true;
    }
    if (full) std::sort(entries.begin(), entries.end(), Less);
    lastWasFull_ = full;
    // Remember this order.
    for (uint32_t id : previous_)
      if (id < rank_.size()) rank_[id] = kNone;
    previous_.clear();
    for (const Entry& e : entries) {
      if (e.second >= rank_.size()) rank_.resize(size_t(e.second) + 1, kNone);
      rank_[e.second] = uint32_t(previous_.size());
      previous_.push_back(e.second);
    }
  }
  // Whether the last Sort had to sort from scratch.
  bool lastWasFull() const { return lastWasFull_; }

  static bool Less(const Entry& a, const Entry& b) { return a.first != b.first ? a.first < b.first : a.second < b.second; }

 private:
  static constexpr uint32_t kNone = 0xffffffffu;
  std::vector<uint32_t> rank_;      // id -> place in last frame's order, or kNone
  std::vector<uint32_t> previous_;  // last frame's ids in order
  std::vector<Entry> scratch_, fresh_;
  bool lastWasFull_ = true;
};

}  // namespace vz::gfx
