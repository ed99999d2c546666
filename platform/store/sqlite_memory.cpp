#include "platform/store/sqlite_memory.h"

#include <sqlite3.h>

#include "platform/core/block_pool.h"

namespace zd::sqliteMemory {

namespace {

// SQLite keeps its large blocks (page buffers, caches) itself; the pool serves the small ones.
constinit BlockPool gPool;
bool gInstalled = false;  // set once, before main

std::size_t asked(int n) { return n > 0 ? static_cast<std::size_t>(n) : 1; }

void* allocate(int n) { return gPool.allocate(asked(n)); }  // nullptr: SQLite's out of memory
void release(void* p) { gPool.release(p); }
void* reallocate(void* p, int n) { return gPool.reallocate(p, asked(n)); }
int sizeOf(void* p) { return static_cast<int>(BlockPool::capacity(p)); }
// SQLite may use all of what it gets: tell it the size of the class.
int roundUp(int n) { return static_cast<int>(BlockPool::roundUp(asked(n))); }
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

bool recycles() { return installed() && BlockPool::recycles(); }

long kept() { return gPool.kept(); }

const sqlite3_mem_methods& methods() { return kMethods; }

long taken() { return gPool.taken(); }

}  // namespace zd::sqliteMemory
