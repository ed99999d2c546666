// Stars of a win, which win beats which, and the record keys a win leaves.
#include "game/progress/records.h"

#include <gtest/gtest.h>

#include "game/progress/keys.h"

namespace zd::progress {
namespace {

TEST(Records, FootballStars) {
  struct Case {
    int goals, used, given, stars;
  } cases[] = {
      {1, 1, 6, 3},    // no try wasted
      {1, 2, 6, 2},    // two thirds left
      {1, 3, 6, 2},    // exactly half left
      {1, 4, 6, 1},    // under half left
      {5, 15, 15, 1},  // the last try
      {5, 5, 15, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.goals) + " in " + std::to_string(c.used) + "/" +
                 std::to_string(c.given));
    EXPECT_EQ(footballWin(c.goals, c.used, c.given).stars, c.stars);
  }
}

TEST(Records, TennisStars) {
  struct Case {
    int against, target, stars;
  } cases[] = {{0, 5, 3}, {1, 5, 2}, {2, 5, 2}, {3, 5, 1}, {4, 5, 1}, {1, 2, 1}, {0, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.against) + " of " + std::to_string(c.target));
    EXPECT_EQ(tennisWin(c.target, c.against, c.target).stars, c.stars);
  }
}

// A win is kept only when it beats the record; a tie is not a new best.
TEST(Records, KeepsOnlyABetterWin) {
  MemoryStore store;
  EXPECT_FALSE(readRecord(store, 2));
  EXPECT_TRUE(keepRecord(store, 2, footballWin(1, 4, 6)));
  EXPECT_FALSE(keepRecord(store, 2, footballWin(1, 4, 6)));
  EXPECT_FALSE(keepRecord(store, 2, footballWin(1, 5, 6)));
  EXPECT_TRUE(keepRecord(store, 2, footballWin(1, 3, 6))) << "same stars, fewer tries";
  EXPECT_EQ(store.getInt("RecordStars2"), 2);
  EXPECT_EQ(store.getInt("RecordGoals2"), 1);
  EXPECT_EQ(store.getInt("RecordTries2"), 3);
  EXPECT_FALSE(keepRecord(store, 2, footballWin(1, 3, 6)));
  EXPECT_TRUE(keepRecord(store, 2, footballWin(1, 1, 6)));
  EXPECT_EQ(readRecord(store, 2)->stars, 3);

  EXPECT_TRUE(keepRecord(store, 4, tennisWin(5, 3, 5)));
  EXPECT_FALSE(keepRecord(store, 4, tennisWin(5, 4, 5)));
  EXPECT_TRUE(keepRecord(store, 4, tennisWin(5, 2, 5)));
  const auto r = readRecord(store, 4);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->football);
  EXPECT_EQ(bestText(*r), "points:5-2");
  EXPECT_FALSE(readRecord(store, 3)) << "other levels untouched";
}

// The keys are only ever written by the game, but the store command can write anything.
TEST(Records, EditedKeysReadSafely) {
  MemoryStore store;
  store.setInt(recordStarsKey(5), -4);
  EXPECT_FALSE(readRecord(store, 5));
  store.setInt(recordStarsKey(5), 99);
  store.setInt(recordTriesKey(5), 7);
  store.setInt(recordGoalsKey(5), 2);
  ASSERT_TRUE(readRecord(store, 5));
  EXPECT_EQ(readRecord(store, 5)->stars, 3);
  EXPECT_FALSE(keepRecord(store, 5, footballWin(2, 7, 12))) << "3 stars, as many tries";
  // A record of the other sport is replaced whole, its keys with it.
  EXPECT_TRUE(keepRecord(store, 5, tennisWin(5, 4, 5)));
  EXPECT_FALSE(store.hasKey(recordTriesKey(5)));
  EXPECT_EQ(bestText(*readRecord(store, 5)), "points:5-4");
}

TEST(Records, Texts) {
  EXPECT_EQ(starsText(2), "\xe2\x98\x85 \xe2\x98\x85 \xe2\x98\x86");
  EXPECT_EQ(resultLine(footballWin(1, 1, 6)), "1 goal from 1 try");
  EXPECT_EQ(resultLine(footballWin(2, 5, 12, true)), "2 saves from 5 tries");
  EXPECT_EQ(bestText(footballWin(2, 5, 12, true)), "saves:2 tries:5");
  EXPECT_EQ(resultLine(tennisWin(5, 1, 5)), "5 points to 1");
  MemoryStore store;
  keepRecord(store, 8, footballWin(1, 2, 12, true));
  EXPECT_EQ(bestText(*readRecord(store, 8)), "saves:1 tries:2") << "level 8 keeps goal";
}

}  // namespace
}  // namespace zd::progress
