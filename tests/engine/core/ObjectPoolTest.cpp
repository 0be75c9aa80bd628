// Where objects are allocated: objects of every size stay apart, keep their bytes, and come back to be reused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace vz::test {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// An object with a payload of N bytes, filled with a pattern it can check.
struct Blob : Object {
  explicit Blob(size_t n, unsigned char pattern) : bytes(n), mark(pattern) {}
  virtual unsigned char* data() = 0;
  virtual size_t footprint() const = 0;
  void Fill() { std::memset(data(), mark, bytes); }
  bool Intact() {
    const unsigned char* d = data();
    return std::all_of(d, d + bytes, [&](unsigned char c) { return c == mark; });
  }
  size_t bytes;
  unsigned char mark;
};
template <size_t N>
struct SizedBlob final : Blob {
  explicit SizedBlob(unsigned char pattern) : Blob(N, pattern) {}
  unsigned char* data() override { return payload; }
  size_t footprint() const override { return sizeof(SizedBlob); }
  unsigned char payload[N];
};

std::unique_ptr<Blob> Make(int kind, unsigned char mark) {
  switch (kind % 6) {
    case 0:
      return std::make_unique<SizedBlob<1>>(mark);
    case 1:
      return std::make_unique<SizedBlob<40>>(mark);
    case 2:
      return std::make_unique<SizedBlob<200>>(mark);
    case 3:
      return std::make_unique<SizedBlob<1000>>(mark);
    case 4:
      return std::make_unique<SizedBlob<2100>>(mark);  // past the pooled sizes
    default:
      return std::make_unique<SizedBlob<70000>>(mark);  // larger than a slab
  }
}

TEST(ObjectPool, ObjectsOfMixedSizesNeverOverlapAndKeepTheirBytes) {
  std::vector<std::unique_ptr<Blob>> live;
  // Enough of each size to fill several slabs, freed and made again in between.
  for (int i = 0; i < 6000; ++i) {
    live.push_back(Make(i, static_cast<unsigned char>(i * 7 + 1)));
    live.back()->Fill();
    if (i % 5 == 4) live.erase(live.begin() + (i * 31) % long(live.size()));
  }
  std::vector<std::pair<uintptr_t, uintptr_t>> spans;
  for (auto& b : live) {
    ASSERT_TRUE(b->Intact()) << "an object's bytes were written by another";
    auto at = reinterpret_cast<uintptr_t>(b.get());
    EXPECT_EQ(at % alignof(std::max_align_t), 0u);
    spans.emplace_back(at, at + b->footprint());
  }
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i) ASSERT_LE(spans[i - 1].second, spans[i].first) << "objects overlap";
}

TEST(ObjectPool, FreedPlaceServesTheNextObjectOfThatSize) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' own heap keeps freed memory aside";
  auto a = std::make_unique<SizedBlob<200>>(1);
  void* was = a.get();
  a.reset();
  auto b = std::make_unique<SizedBlob<200>>(2);
  EXPECT_EQ(static_cast<void*>(b.get()), was);
}

TEST(ObjectPool, TransformsStartOnACacheLineAndHandlesStillWork) {
  World world;
  std::vector<GameObject*> made;
  for (int i = 0; i < 300; ++i) made.push_back(GameObject::Create("joint"));
  for (GameObject* go : made) {
    if (!kSanitized) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(go->transform()) % 64, 0u);
    }
    EXPECT_EQ(Ref<Transform>(go->transform()).get(), go->transform());
  }
  Ref<GameObject> gone(made.front());
  Destroy(made.front());
  world.Tick(1 / 60.f);
  EXPECT_FALSE(gone);
  // Its place may be reused: the old handle must not answer for the new object.
  GameObject* next = GameObject::Create("joint");
  EXPECT_FALSE(gone);
  EXPECT_NE(Ref<GameObject>(next).get(), nullptr);
}

}  // namespace
}  // namespace vz::test
