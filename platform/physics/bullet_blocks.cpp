#include "platform/physics/bullet_blocks.h"

#include <LinearMath/btAlignedAllocator.h>

#include <new>

#include "platform/core/block_pool.h"

namespace zd::bulletBlocks {

namespace {

constinit BlockPool gPool;
std::size_t gLastAsk = 0;  // of the last block asked for

void* allocate(std::size_t n) {
  gLastAsk = n;
  void* p = gPool.allocate(n);
  if (!p) throw std::bad_alloc();  // Bullet does not check
  return p;
}

void release(void* p) { gPool.release(p); }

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
  gPool.stock(gLastAsk, count);
}

long kept() { return gPool.kept(); }

bool recycles() { return gInstalled && BlockPool::recycles(); }

}  // namespace zd::bulletBlocks
