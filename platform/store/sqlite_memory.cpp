#include "platform/store/sqlite_memory.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZD_SQLITE_PASS_THROUGH 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZD_SQLITE_PASS_THROUGH 0
#endif
#endif
#ifndef ZD_SQLITE_PASS_THROUGH
#define ZD_SQLITE_PASS_THROUGH 0
#endif

// Under valgrind a kept block (but for its link) reads as freed until it is handed out again,
// so memcheck still sees SQLite's use of freed memory. Without the header these are no-ops.
#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#else
#define VALGRIND_MAKE_MEM_NOACCESS(p, n) ((void)0)
#define VALGRIND_MAKE_MEM_UNDEFINED(p, n) ((void)0)
#endif

namespace zd::sqliteMemory {

namespace {

// Sizes are kept in steps of 16 bytes up to 1 KiB. SQLite keeps its own blocks under that where
// it can; the larger ones are page buffers and caches, taken once and kept by SQLite itself.
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 64;
constexpr std::uint32_t kLarge = 0xffffffffu;

// In front of every block, keeping what follows 16-byte aligned (SQLite needs 8).
struct alignas(16) Header {
  std::uint32_t sizeClass;
  std::uint32_t bytes;  // what the block holds, for SQLite's xSize
};
static_assert(sizeof(Header) == 16);

struct FreeBlock {
  FreeBlock* next;
};

// The store's checkpoint thread has a connection of its own: SQLite may call in from two
// threads. Its own memory mutex is not relied on (it can be switched off).
std::mutex gMutex;
FreeBlock* gFree[kClasses + 1] = {};
long gKept = 0;
std::atomic<long> gTaken{0};
bool gInstalled = false;  // set once, before main

std::size_t classOf(int n) { return (static_cast<std::size_t>(n) + kStep - 1) / kStep; }
bool small(std::size_t c) { return c <= kClasses && !ZD_SQLITE_PASS_THROUGH; }

void* fresh(std::size_t c, std::size_t bytes) {
  void* raw = ::operator new(sizeof(Header) + bytes, std::nothrow);
  if (!raw) return nullptr;  // SQLite reports it as out of memory
  gTaken.fetch_add(1, std::memory_order_relaxed);
  auto* h = static_cast<Header*>(raw);
  h->sizeClass = static_cast<std::uint32_t>(c);
  h->bytes = static_cast<std::uint32_t>(bytes);
  return h + 1;
}

Header* headerOf(void* p) { return static_cast<Header*>(p) - 1; }

void* allocate(int n) {
  if (n <= 0) n = 1;
  const std::size_t c = classOf(n);
  if (!small(c)) return fresh(kLarge, static_cast<std::size_t>(n));
  {
    std::lock_guard lock(gMutex);
    if (FreeBlock* b = gFree[c]) {
      gFree[c] = b->next;
      --gKept;
      VALGRIND_MAKE_MEM_UNDEFINED(b, c * kStep);
      return b;
    }
  }
  return fresh(c, c * kStep);
}

void release(void* p) {
  if (!p) return;
  Header* h = headerOf(p);
  if (h->sizeClass == kLarge) {
    ::operator delete(h);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  std::lock_guard lock(gMutex);
  b->next = gFree[h->sizeClass];
  gFree[h->sizeClass] = b;
  ++gKept;
  // The link stays readable, so the leak check still finds the kept blocks.
  VALGRIND_MAKE_MEM_NOACCESS(b + 1, h->sizeClass * kStep - sizeof(FreeBlock));
}

int sizeOf(void* p) { return p ? static_cast<int>(headerOf(p)->bytes) : 0; }

void* reallocate(void* p, int n) {
  if (!p) return allocate(n);
  if (n <= 0) n = 1;
  const Header* h = headerOf(p);
  if (h->sizeClass != kLarge && small(classOf(n)) && classOf(n) == h->sizeClass) return p;
  void* q = allocate(n);
  if (!q) return nullptr;  // p stays SQLite's, as realloc leaves it
  std::memcpy(q, p, std::min<std::size_t>(h->bytes, static_cast<std::size_t>(n)));
  release(p);
  return q;
}

// SQLite may use all of what it gets: tell it the size of the class.
int roundUp(int n) {
  const std::size_t c = classOf(n);
  return small(c) ? static_cast<int>(c * kStep) : ((n + 7) & ~7);
}

int init(void*) { return SQLITE_OK; }
void shutdown(void*) {}

const sqlite3_mem_methods kMethods = {&allocate, &release, &reallocate, &sizeOf,
                                      &roundUp,  &init,    &shutdown,   nullptr};

}  // namespace

bool install() {
  // SQLITE_CONFIG_MALLOC is refused once SQLite has started.
  static const bool done = [] {
    gInstalled = sqlite3_config(SQLITE_CONFIG_MALLOC, &kMethods) == SQLITE_OK;
    return gInstalled;
  }();
  return done;
}

bool installed() { return gInstalled; }

bool recycles() { return installed() && !ZD_SQLITE_PASS_THROUGH; }

long kept() {
  std::lock_guard lock(gMutex);
  return gKept;
}

const sqlite3_mem_methods& methods() { return kMethods; }

long taken() { return gTaken.load(std::memory_order_relaxed); }

}  // namespace zd::sqliteMemory
