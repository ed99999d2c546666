#pragma once
// Where Bullet's memory comes from. Bullet gives a block back whenever a body leaves the world
// or the broadphase moves a proxy between its trees (its trees keep one spare node each), and
// asks for one again moments later. Freed blocks are kept by size and handed out again, so
// once a world has run a while, taking bodies out and putting them back needs no heap.
// Installed before main. Under AddressSanitizer every block goes back at once, so the
// sanitizer still sees Bullet's own use of freed memory.
#include <cstddef>

namespace zd::bulletBlocks {

// Keeps `count` blocks of `bytes` (as Bullet asks for them, btAlignedAlloc) at hand.
void stock(std::size_t bytes, int count);
// Blocks kept for reuse at this moment.
long kept();
// False when blocks are never kept (a sanitizer build).
bool recycles();

}  // namespace zd::bulletBlocks
