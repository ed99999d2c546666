// The reset and the level choice, as the saved keys show them.
#include "game/progress/progress.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/runtime_fixture.h"

namespace zd {
namespace {

using Keys = std::map<std::string, int>;

class ProgressTest : public test::RuntimeFixture {
 protected:
  // Overwrites the given keys and leaves the others, so calls add up within a test.
  void fill(const Keys& keys) {
    for (const auto& [k, v] : keys) store.setInt(k, v);
  }
};

TEST_F(ProgressTest, FirstResetWritesTheResetKeysOnly) {
  progress::reset();
  EXPECT_EQ(
      store.all(),
      (Keys{{"LevelKey", 0}, {"SavedQuest", 0}, {"TotalScore", 0}, {"car1", 0}, {"car2", 0}}));
  EXPECT_TRUE(store.hasKey("SavedQuest"));
}

// "levelKey" and "LevelKey" are two different keys: the first, the chosen level, survives a reset,
// the second goes to 0. Merging them would break this test.
TEST_F(ProgressTest, ResetKeepsMilestonesSkinsTutorialsAndTheOtherCars) {
  Keys kept{{"levelKey", 7},
            {"Mode", 1},
            {"InAppUnlocked", 1},
            {"EnemySideStatus", 1},
            {"UnlockSecondPlayer", 1},
            {"UnlockSecondEnemy", 1},
            {"failcount", 1},
            {"Side0Type1Tex2", 1},
            {"Side1Type0SelectedTex", 2},
            {"Side0Type1", 1}};
  // The reset touches car1 and car2 only; cars 3 to 8 keep their 1.
  for (int n = 3; n <= 8; ++n) kept["car" + std::to_string(n)] = 1;
  for (int n = 0; n <= 5; ++n) kept["Tutorial" + std::to_string(n)] = 1;
  fill(kept);
  fill({{"SavedQuest", 12},
        {"LevelKey", 3},
        {"TotalScore", 500},
        {"car1", 1},
        {"car2", 1},
        {"FreeModeLock", 1}});

  progress::reset();

  Keys expected = kept;
  // "FreeModeLock" is missing from the expected keys because the reset deletes it, unlike the five
  // that are written as 0.
  expected.insert(
      {{"SavedQuest", 0}, {"LevelKey", 0}, {"TotalScore", 0}, {"car1", 0}, {"car2", 0}});
  EXPECT_EQ(store.all(), expected);
  EXPECT_FALSE(store.hasKey("FreeModeLock"));
}

// Football levels leave 2 when divided by 3 and have mode 0; the rest have mode 1. So 5 gives 0
// and 4 gives 1.
TEST_F(ProgressTest, FootballLevelsAreEveryThirdIndex) {
  std::string football;
  for (int i = 0; i <= 20; ++i)
    if (progress::isFootballLevel(i)) football += std::to_string(i) + " ";
  EXPECT_EQ(football, "2 5 8 11 14 17 20 ");
  EXPECT_EQ(progress::modeOfLevel(5), 0);
  EXPECT_EQ(progress::modeOfLevel(4), 1);
}

// A refused tile still changes "Mode": tile 8 is past 7, so levelKey stays 3 while "Mode" becomes
// 0. Tile -1 is refused in the same way.
TEST_F(ProgressTest, ChoosingALevelWritesModeAlwaysAndLevelKeyOnlyWhenUnlocked) {
  struct Case {
    int tile;
    bool unlocked;
    int mode;
  };
  // "SavedQuest" 7: tiles up to 7 are open.
  const Case cases[] = {{0, true, 1},  {4, true, 1},  {5, true, 0},   {7, true, 1},
                        {8, false, 0}, {9, false, 1}, {20, false, 0}, {-1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("tile " + std::to_string(c.tile));
    // Mode 9 is neither of the two real modes, so a missing write would show.
    fill({{"SavedQuest", 7}, {"levelKey", 3}, {"Mode", 9}});
    EXPECT_EQ(progress::chooseLevel(c.tile), c.unlocked);
    EXPECT_EQ(store.getInt("Mode"), c.mode);
    EXPECT_EQ(store.getInt("levelKey"), c.unlocked ? c.tile : 3);
    EXPECT_EQ(store.getInt("SavedQuest"), 7);
  }
}

// With "SavedQuest" at 0 tile 1 is already too far, and refusing it leaves the 0 chosen just
// before.
TEST_F(ProgressTest, FreshProgressOpensOnlyLevelZero) {
  progress::reset();
  EXPECT_TRUE(progress::chooseLevel(0));
  EXPECT_FALSE(progress::chooseLevel(1));
  EXPECT_EQ(store.getInt("levelKey"), 0);
}

}  // namespace
}  // namespace zd
