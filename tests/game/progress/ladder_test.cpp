// The unlock ladder and the advance rule over every "SavedQuest" a win can meet.
#include "game/progress/ladder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/runtime_fixture.h"

namespace zd {
namespace {

using Keys = std::map<std::string, int>;

// Two characters for each side, with the type equal to the index in the list. The index given to
// win can therefore be read straight off the key: player 1 writes under Side0Type1.
class LadderTest : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    userRecords[0].side = 0, userRecords[0].type = 0;
    userRecords[1].side = 0, userRecords[1].type = 1;
    opponentRecords[0].side = 1, opponentRecords[0].type = 0;
    opponentRecords[1].side = 1, opponentRecords[1].type = 1;
    users = {&userRecords[0], &userRecords[1]};
    opponents = {&opponentRecords[0], &opponentRecords[1]};
  }
  // Equal savedQuest and levelKey stand for a win of the frontier level. The default player and
  // enemy differ in type, so a skin given to the wrong side's choice would show in the key.
  void win(int savedQuest, int levelKey, int player = 1, int enemy = 0) {
    store.setInt("SavedQuest", savedQuest);
    store.setInt("levelKey", levelKey);
    progress::applyLadder(progress::recordAt(users, player), progress::recordAt(opponents, enemy));
  }

  PlayerData userRecords[2];
  PlayerData opponentRecords[2];
  std::vector<PlayerData*> users, opponents;
};

// A win of the frontier level from a fresh store: the keys written, by "SavedQuest" before it.
// The user plays character 1 (type 1), the opponent character 0 (type 0).
TEST_F(LadderTest, FrontierWinAppliesItsRowAndAdvances) {
  // Values without a row here, 0, 1 and 14 to 20, have no milestone: a win there may change
  // nothing but "SavedQuest".
  const std::map<int, Keys> rows{
      {2, {{"InAppUnlocked", 1}}},
      {3, {{"Side0Type1Tex1", 1}, {"Tutorial4", 1}}},
      {4, {{"Side0Type1Tex2", 1}, {"Tutorial4", 1}}},
      {5, {{"EnemySideStatus", 1}}},
      {6, {{"Side1Type0Tex1", 1}, {"Tutorial5", 1}}},
      {7, {{"Side1Type0Tex2", 1}, {"Tutorial5", 1}}},
      {8, {{"UnlockSecondPlayer", 1}}},
      {9, {{"Side0Type1Tex1", 1}, {"Tutorial4", 1}}},
      {10, {{"Side0Type1Tex2", 1}, {"Tutorial4", 1}}},
      {11, {{"UnlockSecondEnemy", 1}}},
      {12, {{"Side1Type0Tex1", 1}, {"Tutorial5", 1}}},
      {13, {{"Side1Type0Tex2", 1}, {"Tutorial5", 1}}},
  };
  for (int q = 0; q <= 20; ++q) {
    SCOPED_TRACE("SavedQuest " + std::to_string(q));
    // The whole store is compared below, so keys of the round before must go; "InAppUnlocked" from
    // 2 would otherwise still be there at 3.
    for (const auto& [k, v] : store.all()) store.deleteKey(k);
    win(q, q);
    Keys expected{{"SavedQuest", q < 20 ? q + 1 : 20}, {"levelKey", q}};
    if (auto row = rows.find(q); row != rows.end())
      expected.insert(row->second.begin(), row->second.end());
    EXPECT_EQ(store.all(), expected);
  }
}

// The row is picked by "SavedQuest", not by the level played: level 0 won at 3 gives the skin of
// row 3, and the value stays 3 because levelKey differs from it.
TEST_F(LadderTest, ReplayReappliesTheRowOfTheCurrentFrontierWithoutAdvancing) {
  store.setInt("Side0Type1Tex1", 0);  // locked again since, e.g. by a video action
  win(3, 0);
  EXPECT_EQ(store.getInt("SavedQuest"), 3);
  EXPECT_EQ(store.getInt("Side0Type1Tex1"), 1);
  EXPECT_EQ(store.getInt("Tutorial4"), 1);
}

TEST_F(LadderTest, AdvanceStopsAtTwenty) {
  store.setInt("SavedQuest", 19);
  store.setInt("levelKey", 19);
  EXPECT_TRUE(progress::advance());
  EXPECT_EQ(store.getInt("SavedQuest"), 20);
  // levelKey matches "SavedQuest" again, so the refusal comes from the limit of 20 and not from
  // the replay rule.
  store.setInt("levelKey", 20);
  EXPECT_FALSE(progress::advance());
  EXPECT_EQ(store.getInt("SavedQuest"), 20);
}

// Both choices are the reverse of win's defaults, so a ladder with fixed characters would fail.
// Row 4 follows the player index, row 7 the enemy index.
TEST_F(LadderTest, SkinGoesToTheCharacterChosenForThatSide) {
  win(4, 4, /*player=*/0, /*enemy=*/1);
  EXPECT_EQ(store.getInt("Side0Type0Tex2"), 1);
  EXPECT_FALSE(store.hasKey("Side0Type1Tex2"));
  win(7, 7, /*player=*/0, /*enemy=*/1);
  EXPECT_EQ(store.getInt("Side1Type1Tex2"), 1);
  EXPECT_FALSE(store.hasKey("Side1Type0Tex2"));
}

// Index 5 is past the two records. Comparing the whole store proves that "Tutorial4" is left out
// together with the skin.
TEST_F(LadderTest, MissingRecordLeavesTheSkinRowUndoneButStillAdvances) {
  win(3, 3, /*player=*/5);
  EXPECT_EQ(store.all(), (Keys{{"SavedQuest", 4}, {"levelKey", 3}}));
  store.setInt("SavedQuest", 6);
  store.setInt("levelKey", 6);
  // The return value is not proof that the row was applied: at 6 it is non-null even without
  // records, yet "Tutorial5" stays unwritten.
  EXPECT_NE(progress::applyMilestone(nullptr, nullptr), nullptr);
  EXPECT_FALSE(store.hasKey("Tutorial5"));
}

}  // namespace
}  // namespace zd
