// SQLite's blocks are reused by size: a block is never handed out twice at once, it holds what
// was asked for and survives a resize, large blocks are not hoarded, and a store's saves, once
// it has run a while, take nothing new from the heap.
#include "platform/store/sqlite_memory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "platform/store/sqlite_store.h"
#include "platform/store/temp_dir.h"

namespace zd {
namespace {

bool aligned8(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 8 == 0; }

TEST(SqliteMemory, IsSqlitesAllocatorFromTheFirstCall) {
  EXPECT_TRUE(sqliteMemory::installed());
  void* p = sqlite3_malloc(100);
  ASSERT_NE(p, nullptr);
  const long taken = sqliteMemory::taken();
  const long kept = sqliteMemory::kept();
  sqlite3_free(p);
  if (sqliteMemory::recycles()) {
    EXPECT_EQ(sqliteMemory::kept(), kept + 1);
  }
  void* q = sqlite3_malloc(100);
  EXPECT_EQ(sqliteMemory::taken(), taken + (sqliteMemory::recycles() ? 0 : 1));
  sqlite3_free(q);
}

TEST(SqliteMemory, LiveBlocksAreDistinctAlignedAndWhole) {
  std::vector<std::pair<void*, int>> live;
  for (int n : {1, 8, 16, 17, 424, 1000, 1024, 1025, 4200, 70000})
    for (int i = 0; i < 3; ++i) {
      void* p = sqlite3_malloc(n);
      ASSERT_NE(p, nullptr) << n;
      EXPECT_TRUE(aligned8(p)) << n;
      EXPECT_GE(sqlite3_msize(p), static_cast<sqlite3_uint64>(n));
      std::memset(p, 0xab, static_cast<std::size_t>(sqlite3_msize(p)));  // all of it is ours
      live.emplace_back(p, n);
    }
  std::set<void*> distinct;
  for (auto& [p, n] : live) distinct.insert(p);
  EXPECT_EQ(distinct.size(), live.size());
  for (auto& [p, n] : live) sqlite3_free(p);
}

TEST(SqliteMemory, ResizingKeepsTheContents) {
  // Within a size, into a larger one, into a large block and back down.
  auto* p = static_cast<unsigned char*>(sqlite3_malloc(20));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 20; ++i) p[i] = static_cast<unsigned char>(i + 1);
  int held = 20;
  for (int n : {30, 300, 5000, 100000, 600, 12}) {
    p = static_cast<unsigned char*>(sqlite3_realloc(p, n));
    ASSERT_NE(p, nullptr) << n;
    EXPECT_GE(sqlite3_msize(p), static_cast<sqlite3_uint64>(n));
    for (int i = 0; i < std::min(held, n); ++i)
      ASSERT_EQ(p[i], static_cast<unsigned char>(i + 1)) << "byte " << i << " after " << n;
    for (int i = held; i < n; ++i) p[i] = static_cast<unsigned char>(i + 1);
    held = n;
  }
  sqlite3_free(p);
}

TEST(SqliteMemory, AFreedBlockServesTheSameSizeAgainAndLargeOnesGoBack) {
  if (!sqliteMemory::recycles()) GTEST_SKIP() << "every block goes back at once here";
  void* a = sqlite3_malloc(424);
  void* b = sqlite3_malloc(424);
  const long before = sqliteMemory::kept();
  sqlite3_free(a);
  EXPECT_EQ(sqliteMemory::kept(), before + 1);
  void* other = sqlite3_malloc(64);
  EXPECT_NE(other, a) << "a block of another size";
  // Earlier work in this process may have left 64-byte blocks kept: count from here.
  const long beforeAgain = sqliteMemory::kept();
  void* again = sqlite3_malloc(420);  // the same 16-byte step
  EXPECT_EQ(again, a);
  EXPECT_NE(again, b);
  EXPECT_EQ(sqliteMemory::kept(), beforeAgain - 1) << "handed out from the kept ones";

  const long kept = sqliteMemory::kept();
  void* large = sqlite3_malloc(64 * 1024);
  sqlite3_free(large);
  EXPECT_EQ(sqliteMemory::kept(), kept) << "large blocks are not kept";

  sqlite3_free(again);
  sqlite3_free(b);
  sqlite3_free(other);
}

// The checkpoint thread's connection allocates beside the game's: no block may be handed out
// twice or lost between them. Called directly, without SQLite's lock; few sizes and little work
// between calls, so the threads meet on the same lists often.
TEST(SqliteMemory, ThreadsNeverShareABlock) {
  const sqlite3_mem_methods& m = sqliteMemory::methods();
  constexpr int kThreads = 8;
  std::vector<std::thread> threads;
  std::vector<long> faults(kThreads, 0);
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &faults, &m] {
      std::mt19937 rng(static_cast<unsigned>(t));
      std::vector<std::pair<unsigned char*, int>> mine;
      const auto mark = static_cast<unsigned char>(t + 1);
      for (int i = 0; i < 200000; ++i) {
        if (mine.size() < 4 && rng() % 2 == 0) {
          const int n = 8 + static_cast<int>(rng() % 24);
          auto* p = static_cast<unsigned char*>(m.xMalloc(n));
          if (!p) continue;
          std::memset(p, mark, static_cast<std::size_t>(n));
          mine.emplace_back(p, n);
        } else if (!mine.empty()) {
          auto [p, n] = mine.back();
          mine.pop_back();
          for (int k = 0; k < n; ++k) faults[t] += p[k] != mark;
          m.xFree(p);
        }
      }
      for (auto& [p, n] : mine) m.xFree(p);
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[t], 0) << "thread " << t;
}

TEST(SqliteMemory, SavesOfNewAndChangedKeysTakeNothingNewOnceWarm) {
  if (!sqliteMemory::recycles()) GTEST_SKIP() << "every block goes back at once here";
  test::TempDir dir;
  std::string error;
  auto store = SqliteStore::open(dir.str(), {}, &error);
  ASSERT_TRUE(store) << error;
  store->setInt("warm", 1);
  store->flush();
  const long taken = sqliteMemory::taken();
  for (int i = 0; i < 20; ++i) {
    store->setInt("key" + std::to_string(i), i);  // a new row
    store->setInt("warm", i);                     // a changed one
    if (i % 5 == 4) store->deleteKey("key" + std::to_string(i - 1));
    store->flush();
  }
  EXPECT_EQ(sqliteMemory::taken(), taken);
  EXPECT_EQ(store->transactions(), 21u);
}

}  // namespace
}  // namespace zd
