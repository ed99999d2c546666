#pragma once
// Counts heap allocations of the main thread: the global operator new and delete are replaced
// here. Bullet's blocks come through the game's own allocator (platform/physics/bullet_blocks),
// which takes every block it does not reuse from operator new, so they are counted here too;
// so do SQLite's (platform/store/sqlite_memory).
// Include this header in exactly one source file of a program (each bench is one), and call
// alloc::install() first in main.
//
// While sites are being recorded each counted allocation also keeps a short call stack, so the
// places that allocate in steady play can be named afterwards (see symbols.h).
#include <execinfo.h>

#include <cstdlib>
#include <new>

namespace zd::bench::alloc {

constexpr int kDepth = 14;
constexpr int kMaxSites = 4096;

struct Site {
  void* pcs[kDepth];
  int depth = 0;
  std::size_t bytes = 0;
  long frame = 0;
};

inline thread_local bool tCounting = false;  // set on the thread being measured
inline thread_local bool tInHook = false;
inline long gCount = 0;
inline std::size_t gBytes = 0;
inline bool gRecordSites = false;
inline long gFrame = 0;  // frame number stamped on recorded sites
inline Site gSites[kMaxSites];
inline int gSiteCount = 0;
inline long gSitesDropped = 0;

inline void note(std::size_t n) {
  if (!tCounting || tInHook) return;
  ++gCount;
  gBytes += n;
  if (!gRecordSites) return;
  if (gSiteCount >= kMaxSites) {
    ++gSitesDropped;
    return;
  }
  tInHook = true;
  Site& s = gSites[gSiteCount++];
  s.depth = backtrace(s.pcs, kDepth);
  s.bytes = n;
  s.frame = gFrame;
  tInHook = false;
}

// First in main.
inline void install() {
  void* warm[4];
  backtrace(warm, 4);  // loads the unwinder now, not inside a counted allocation
}

// Counting on this thread from now on, until stop().
inline void start() { tCounting = true; }
inline void stop() { tCounting = false; }
inline void clearSites() {
  gSiteCount = 0;
  gSitesDropped = 0;
}

inline void* allocate(std::size_t n) {
  note(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
inline void* allocateAligned(std::size_t n, std::size_t align) {
  note(n);
  void* p = nullptr;
  if (align < sizeof(void*)) align = sizeof(void*);
  if (posix_memalign(&p, align, n ? n : 1) != 0) throw std::bad_alloc();
  return p;
}

}  // namespace zd::bench::alloc

// The replacements (one definition per program, hence one including file).
void* operator new(std::size_t n) { return zd::bench::alloc::allocate(n); }
void* operator new[](std::size_t n) { return zd::bench::alloc::allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return zd::bench::alloc::allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return zd::bench::alloc::allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t n, std::align_val_t a) {
  return zd::bench::alloc::allocateAligned(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return zd::bench::alloc::allocateAligned(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
