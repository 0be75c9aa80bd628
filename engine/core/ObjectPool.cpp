// Where objects and components live: one run of slabs per size, in 2 MiB blocks asking for huge pages;
// the general heap, where their strings, lists and engine state go, asks for huge pages as it grows.
//
// A crowd of characters is some 20 objects and 30 components each. From the general heap they land on
// 4 KiB pages among strings and vectors, and a frame that visits every character misses the address
// translation cache on most of them; packed into huge pages the same frame needs a few hundred
// translations instead of thousands. Objects of one size share slabs, so a character's transforms lie
// side by side, and those of a cache line or more start on a line.
#include <cstdint>
#include <mutex>
#include <new>

#include "engine/core/Object.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vz {
namespace {

constexpr size_t kBlock = size_t(2) << 20;
constexpr size_t kGrain = 16;
constexpr size_t kLine = 64;
constexpr size_t kSlab = size_t(64) << 10;
constexpr size_t kLargest = 2048;  // bigger objects are rare: the general heap takes them
constexpr size_t kClasses = kLargest / kGrain + 1;

size_t ClassOf(size_t bytes) { return (bytes + kGrain - 1) / kGrain; }
// What one object of a class takes in its slab.
size_t StrideOf(size_t cls) {
  size_t size = cls * kGrain;
  return size >= kLine ? (size + kLine - 1) / kLine * kLine : size;
}

// The sanitizers watch the general heap only: under them every object goes there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

struct Pool {
  std::mutex lock;
  void* free[kClasses] = {};
  char* next[kClasses] = {};  // the class's slab being filled
  char* end[kClasses] = {};
  char* blockNext = nullptr;  // slabs still to hand out in the newest block
  char* blockEnd = nullptr;
};

// Never destroyed: objects owned by statics may be deleted after this file's statics are gone.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

char* NewBlock() {
#if defined(__linux__)
  // Twice the size, then trimmed to an aligned block: a huge page needs 2 MiB alignment.
  const size_t span = kBlock * 2;
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  uintptr_t start = uintptr_t(raw), aligned = (start + kBlock - 1) & ~(kBlock - 1);
  if (aligned > start) munmap(raw, aligned - start);
  uintptr_t tail = aligned + kBlock, stop = start + span;
  if (stop > tail) munmap(reinterpret_cast<void*>(tail), stop - tail);
#if defined(MADV_HUGEPAGE)
  madvise(reinterpret_cast<void*>(aligned), kBlock, MADV_HUGEPAGE);  // a hint: refused, it still works
#endif
  return reinterpret_cast<char*>(aligned);
#else
  return static_cast<char*>(::operator new(kBlock));
#endif
}

#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
uintptr_t HeapStart() {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return 0;
  char line[512];
  uintptr_t start = 0;
  while (std::fgets(line, sizeof line, maps))
    if (std::strstr(line, "[heap]")) {
      unsigned long from = 0;
      if (std::sscanf(line, "%lx-", &from) == 1) start = from;
      break;
    }
  std::fclose(maps);
  return start;
}

// The heap grows in steps of 32 MiB, so the room past what is in use is already mapped and can be
// marked before anything lands on it; the heap is marked again whenever its end moved (it also shrinks
// when its top is freed, and grows back unmarked), as the next object is made, under the pool's lock.
void HeapOnHugePages() {
  static const uintptr_t start = [] {
    mallopt(M_TOP_PAD, 32 << 20);
    return HeapStart();
  }();
  static uintptr_t markedTop = 0;
  if (!start) return;
  const uintptr_t top = reinterpret_cast<uintptr_t>(sbrk(0));
  if (top == markedTop || top <= start) return;
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t from = start & ~(page - 1);
  madvise(reinterpret_cast<void*>(from), top - from, MADV_HUGEPAGE);  // a hint: refused, all still works
  markedTop = top;
}
#else
void HeapOnHugePages() {}
#endif

}  // namespace

void* Object::operator new(std::size_t bytes) {
  const size_t cls = ClassOf(bytes);
  if (!kPooled || bytes == 0) return ::operator new(bytes);
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  HeapOnHugePages();
  if (cls * kGrain > kLargest) return ::operator new(bytes);
  if (void* p = pool.free[cls]) {
    pool.free[cls] = *static_cast<void**>(p);
    return p;
  }
  const size_t stride = StrideOf(cls);
  if (!pool.next[cls] || size_t(pool.end[cls] - pool.next[cls]) < stride) {
    if (!pool.blockNext || size_t(pool.blockEnd - pool.blockNext) < kSlab) {
      char* block = NewBlock();
      if (!block) throw std::bad_alloc();
      pool.blockNext = block;
      pool.blockEnd = block + kBlock;
    }
    pool.next[cls] = pool.blockNext;
    pool.end[cls] = pool.blockNext + kSlab;
    pool.blockNext += kSlab;
  }
  void* p = pool.next[cls];
  pool.next[cls] += stride;
  return p;
}

void Object::operator delete(void* p, std::size_t bytes) {
  if (!p) return;
  const size_t cls = ClassOf(bytes);
  if (!kPooled || bytes == 0 || cls * kGrain > kLargest) {
    ::operator delete(p);
    return;
  }
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  *static_cast<void**>(p) = pool.free[cls];
  pool.free[cls] = p;
}

}  // namespace vz
