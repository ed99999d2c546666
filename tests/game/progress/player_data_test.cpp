// Skin state of the catalogue records: its keys and who shares it.
#include "game/progress/player_data.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/runtime_fixture.h"

namespace zd {
namespace {

using Keys = std::map<std::string, int>;

// Sets just the two fields the keys are made from; a test that needs skins or a material adds them
// itself.
PlayerData record(int side, int type) {
  PlayerData d;
  d.side = side;
  d.type = type;
  return d;
}

class PlayerDataTest : public test::RuntimeFixture {};

TEST_F(PlayerDataTest, KeysAreThePlainConcatenation) {
  const PlayerData d = record(0, 1);
  EXPECT_EQ(d.textureKey(2), "Side0Type1Tex2");
  EXPECT_EQ(d.selectedTextureKey(), "Side0Type1SelectedTex");
  // The number comes from the argument and the side from the record; the record's own type, 1
  // here, plays no part.
  EXPECT_EQ(d.typeKey(3), "Side0Type3");
  EXPECT_EQ(record(1, 12).textureKey(10), "Side1Type12Tex10");

  d.UnlockTexture(2);
  d.setSelectedTexture(2);
  d.UnlockType(3);
  EXPECT_EQ(store.all(),
            (Keys{{"Side0Type1Tex2", 1}, {"Side0Type1SelectedTex", 2}, {"Side0Type3", 1}}));
}

// A missing key reads as 0, which means locked for a skin and skin 0 for the selection. The empty
// store shows that the getters leave no defaults behind.
TEST_F(PlayerDataTest, FreshRecordHasEverySkinLockedAndSkinZeroSelected) {
  const PlayerData d = record(1, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d.getTextureStatus(i), 0);
  EXPECT_EQ(d.getSelectedTexture(), 0);
  EXPECT_TRUE(store.all().empty()) << "reading writes nothing";
}

TEST_F(PlayerDataTest, LockAfterUnlockReportsLockedAgain) {
  const PlayerData d = record(0, 0);
  d.UnlockTexture(1);
  EXPECT_EQ(d.getTextureStatus(1), 1);
  d.LockTexture(1);
  EXPECT_EQ(d.getTextureStatus(1), 0);
  EXPECT_EQ(d.getTextureStatus(0), 0);
}

// The state lives in the store under side and type, not in the object. That is why a const record
// can unlock a skin and a second record with the same pair sees it at once.
TEST_F(PlayerDataTest, RecordsOfTheSameSideAndTypeShareTheirState) {
  const PlayerData a = record(0, 1), b = record(0, 1), otherType = record(0, 0),
                   otherSide = record(1, 1);
  a.UnlockTexture(2);
  a.setSelectedTexture(2);
  EXPECT_EQ(b.getTextureStatus(2), 1);
  EXPECT_EQ(b.getSelectedTexture(), 2);
  EXPECT_EQ(otherType.getTextureStatus(2), 0);
  EXPECT_EQ(otherSide.getSelectedTexture(), 0);
}

// A type key holds the side but not the asking record's type, so both users read Side0Type1 while
// the opponent reads Side1Type1. Unlocking a type leaves getType as it was.
TEST_F(PlayerDataTest, CharacterTypesAreUnlockedPerSide) {
  const PlayerData user = record(0, 0), secondUser = record(0, 1), opponent = record(1, 0);
  user.UnlockType(1);
  EXPECT_EQ(user.getTypeStatus(1), 1);
  EXPECT_EQ(secondUser.getTypeStatus(1), 1);
  EXPECT_EQ(opponent.getTypeStatus(1), 0);
  EXPECT_EQ(user.getTypeStatus(0), 0);
  EXPECT_EQ(user.getType(), 0);
  EXPECT_EQ(secondUser.getType(), 1);
}

TEST_F(PlayerDataTest, WearingASkinNeedsTheMaterialAndTheEntry) {
  Texture skin0, skin1;
  Material mat;
  PlayerData d = record(0, 0);
  // Two entries make 0 and 1 the valid indices; 2 and -1 fall just outside, and a refused call
  // must leave the skin worn before.
  d.texture2Ds = {&skin0, &skin1};
  EXPECT_FALSE(d.wearTexture(0)) << "no material";
  d.material = &mat;
  EXPECT_TRUE(d.wearTexture(1));
  EXPECT_EQ(mat.mainTexture, &skin1);
  EXPECT_FALSE(d.wearTexture(2));
  EXPECT_FALSE(d.wearTexture(-1));
  EXPECT_EQ(mat.mainTexture, &skin1);
}

}  // namespace
}  // namespace zd
