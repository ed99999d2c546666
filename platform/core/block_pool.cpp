/*
 * Each block carries a header in front of it that records its size class, so release and
 * reallocate need only the pointer. allocate pops a kept block of the right class under the mutex,
 * or takes a new one from the heap when that list is empty. release pushes the block back onto its
 * class's list, where it stays for reuse and never returns to the heap. Blocks marked kLarge skip
 * the lists and are deleted on release.
 */
#include "platform/core/block_pool.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZD_POOL_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZD_POOL_PASS_THROUGH 1
#endif
#endif
#ifndef ZD_POOL_PASS_THROUGH
#define ZD_POOL_PASS_THROUGH 0
#endif

#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#else
#define VALGRIND_MAKE_MEM_NOACCESS(p, n) ((void)0)
#define VALGRIND_MAKE_MEM_UNDEFINED(p, n) ((void)0)
#endif

namespace zd {

namespace {

constexpr std::size_t kStep = 16;
constexpr std::uint32_t kLarge = 0xffffffffu;

// In front of every block, keeping what follows 16-byte aligned.
struct alignas(16) Header {
  std::uint32_t sizeClass;
  std::uint32_t bytes;  // what the block holds
};
static_assert(sizeof(Header) == 16);

// Classes count from 1, as 0 bytes are treated as 1: 1 to 16 bytes give class 1, 17 gives 2, 1024
// gives 64.
std::size_t classOf(std::size_t n) { return (std::max<std::size_t>(n, 1) + kStep - 1) / kStep; }
Header* headerOf(void* p) { return static_cast<Header*>(p) - 1; }
const Header* headerOf(const void* p) { return static_cast<const Header*>(p) - 1; }

}  // namespace

bool BlockPool::recycles() { return !ZD_POOL_PASS_THROUGH; }

void* BlockPool::fresh(std::uint32_t sizeClass, std::size_t bytes) {
  void* raw = ::operator new(sizeof(Header) + bytes, std::nothrow);
  if (!raw) return nullptr;
  taken_.fetch_add(1, std::memory_order_relaxed);
  auto* h = static_cast<Header*>(raw);
  h->sizeClass = sizeClass;
  h->bytes = static_cast<std::uint32_t>(bytes);
  return h + 1;
}

void BlockPool::keep(void* p, std::uint32_t sizeClass) {
  // The link lives in the block's own first bytes, so keeping a block overwrites the start of its
  // contents.
  auto* b = static_cast<FreeBlock*>(p);
  b->next = free_[sizeClass];
  free_[sizeClass] = b;
  ++freeCount_[sizeClass];
  ++kept_;
  // The link stays readable, so valgrind's leak check still finds the kept blocks.
  VALGRIND_MAKE_MEM_NOACCESS(b + 1, sizeClass * kStep - sizeof(FreeBlock));
}

void* BlockPool::allocate(std::size_t n) {
  const std::size_t c = classOf(n);
  // With recycling off, small blocks get the kLarge mark too, which is what makes release delete
  // them.
  if (c > kClasses || !recycles()) return fresh(kLarge, std::max<std::size_t>(n, 1));
  {
    std::lock_guard lock(mutex_);
    if (FreeBlock* b = free_[c]) {
      free_[c] = b->next;
      --freeCount_[c];
      --kept_;
      VALGRIND_MAKE_MEM_UNDEFINED(b, c * kStep);
      return b;
    }
  }
  // Takes the full class size, not n, so the block later fits any ask of its class: 20 bytes take
  // 32.
  return fresh(static_cast<std::uint32_t>(c), c * kStep);
}

void BlockPool::release(void* p) {
  if (!p) return;
  Header* h = headerOf(p);
  if (h->sizeClass == kLarge) {
    ::operator delete(h);
    return;
  }
  std::lock_guard lock(mutex_);
  keep(p, h->sizeClass);
}

void* BlockPool::reallocate(void* p, std::size_t n) {
  if (!p) return allocate(n);
  const Header* h = headerOf(p);
  // Going from 20 to 30 bytes stays in class 2 and keeps p; a kLarge block moves even when it
  // shrinks.
  if (h->sizeClass != kLarge && h->sizeClass == classOf(n)) return p;
  void* q = allocate(n);
  if (!q) return nullptr;
  // The copy must come before release, which may overwrite or delete the old block.
  std::memcpy(q, p, std::min<std::size_t>(h->bytes, n));
  release(p);
  return q;
}

std::size_t BlockPool::capacity(const void* p) { return p ? headerOf(p)->bytes : 0; }

std::size_t BlockPool::roundUp(std::size_t n) {
  const std::size_t c = classOf(n);
  return c <= kClasses && recycles() ? c * kStep : (n + 7) & ~std::size_t{7};
}

void BlockPool::stock(std::size_t n, int count) {
  const std::size_t c = classOf(n);
  if (c > kClasses || !recycles()) return;
  while (true) {
    {
      std::lock_guard lock(mutex_);
      // Counted afresh each round, since other threads may take or return blocks while the lock is
      // dropped for the heap call.
      if (freeCount_[c] >= count) return;
    }
    void* p = fresh(static_cast<std::uint32_t>(c), c * kStep);
    if (!p) return;
    std::lock_guard lock(mutex_);
    keep(p, static_cast<std::uint32_t>(c));
  }
}

long BlockPool::kept() const {
  std::lock_guard lock(mutex_);
  return kept_;
}

long BlockPool::taken() const { return taken_.load(std::memory_order_relaxed); }

}  // namespace zd
