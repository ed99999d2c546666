#include "platform/physics/bullet_blocks.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZD_BLOCKS_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZD_BLOCKS_PASS_THROUGH 1
#endif
#endif
#ifndef ZD_BLOCKS_PASS_THROUGH
#define ZD_BLOCKS_PASS_THROUGH 0
#endif

namespace zd::bulletBlocks {

namespace {

// Sizes are kept in steps of 16 bytes up to this; Bullet's larger blocks are arrays that grow
// rarely and are passed through.
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 64;  // up to 1 KiB
constexpr std::uint32_t kLarge = 0xffffffffu;

// In front of every block, keeping what follows 16-byte aligned.
struct alignas(16) Header {
  std::uint32_t sizeClass;
};
static_assert(sizeof(Header) == 16);

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock* gFree[kClasses + 1] = {};
long gFreeCount[kClasses + 1] = {};
long gKept = 0;
std::size_t gLastClass = 0;  // of the last block asked for

void* fresh(std::size_t c) {
  auto* h = static_cast<Header*>(::operator new(sizeof(Header) + c * kStep));
  h->sizeClass = static_cast<std::uint32_t>(c);
  return h + 1;
}

void keep(void* p, std::size_t c) {
  auto* b = static_cast<FreeBlock*>(p);
  b->next = gFree[c];
  gFree[c] = b;
  ++gFreeCount[c];
  ++gKept;
}

void* allocate(std::size_t n) {
  const std::size_t c = (n + kStep - 1) / kStep;
  gLastClass = c;
  if (c <= kClasses && !ZD_BLOCKS_PASS_THROUGH) {
    if (FreeBlock* b = gFree[c]) {
      gFree[c] = b->next;
      --gFreeCount[c];
      --gKept;
      return b;
    }
    return fresh(c);
  }
  auto* h = static_cast<Header*>(::operator new(sizeof(Header) + n));
  h->sizeClass = kLarge;
  return h + 1;
}

void release(void* p) {
  if (!p) return;
  Header* h = static_cast<Header*>(p) - 1;
  if (h->sizeClass == kLarge) {
    ::operator delete(h);
    return;
  }
  keep(p, h->sizeClass);
}

// Before main, so every block Bullet ever hands back came from here.
const bool gInstalled = [] {
  btAlignedAllocSetCustom(&allocate, &release);
  return true;
}();

}  // namespace

void stock(std::size_t bytes, int count) {
  if (!recycles()) return;
  // Bullet adds room for its alignment to what it asks of us: find out how much.
  btAlignedFree(btAlignedAlloc(bytes, 16));
  const std::size_t c = gLastClass;
  if (c > kClasses) return;
  while (gFreeCount[c] < count) keep(fresh(c), c);
}

long kept() { return gKept; }

bool recycles() { return gInstalled && !ZD_BLOCKS_PASS_THROUGH; }

}  // namespace zd::bulletBlocks
