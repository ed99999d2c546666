// Bullet's blocks are reused by size: a block is never handed out twice at once, every block
// holds what was asked for and keeps Bullet's alignment, and large blocks are not hoarded.
#include "platform/physics/bullet_blocks.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace zd {
namespace {

bool aligned16(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 16 == 0; }

TEST(BulletBlocks, LiveBlocksAreDistinctAlignedAndWhole) {
  std::vector<std::pair<void*, std::size_t>> live;
  for (std::size_t n : {1u, 16u, 48u, 100u, 111u, 700u, 1024u, 5000u, 70000u})
    for (int i = 0; i < 3; ++i) {
      void* p = btAlignedAlloc(n, 16);
      ASSERT_TRUE(aligned16(p)) << n;
      std::memset(p, 0xab, n);  // a short block would show under the sanitizers
      live.emplace_back(p, n);
    }
  std::set<void*> distinct;
  for (auto& [p, n] : live) distinct.insert(p);
  EXPECT_EQ(distinct.size(), live.size());
  for (auto& [p, n] : live) btAlignedFree(p);
}

TEST(BulletBlocks, AFreedBlockServesTheSameSizeAgainAndLargeOnesGoBack) {
  if (!bulletBlocks::recycles()) GTEST_SKIP() << "every block goes back at once here";
  void* a = btAlignedAlloc(48, 16);
  void* b = btAlignedAlloc(48, 16);
  btAlignedFree(a);
  void* big = btAlignedAlloc(400, 16);
  EXPECT_NE(big, a) << "a block of another size";
  void* again = btAlignedAlloc(48, 16);
  EXPECT_EQ(again, a);
  EXPECT_NE(again, b);

  const long kept = bulletBlocks::kept();
  void* large = btAlignedAlloc(64 * 1024, 16);
  btAlignedFree(large);
  EXPECT_EQ(bulletBlocks::kept(), kept) << "large blocks are not kept";

  btAlignedFree(again);
  btAlignedFree(b);
  btAlignedFree(big);
}

TEST(BulletBlocks, StockIsThereForTheNextAsks) {
  if (!bulletBlocks::recycles()) GTEST_SKIP() << "every block goes back at once here";
  bulletBlocks::stock(200, 10);
  const long before = bulletBlocks::kept();
  std::vector<void*> taken;
  for (int i = 0; i < 10; ++i) taken.push_back(btAlignedAlloc(200, 16));
  EXPECT_EQ(bulletBlocks::kept(), before - 10) << "all ten came from the stock";
  for (void* p : taken) btAlignedFree(p);
  EXPECT_EQ(bulletBlocks::kept(), before);
}

}  // namespace
}  // namespace zd
