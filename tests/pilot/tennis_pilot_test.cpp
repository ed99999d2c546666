// The tennis pilot plays foot-tennis levels through the screen alone.
#include "pilot/tennis_pilot.h"

#include "game/tennis/tennis_scene_fixture.h"
#include "pilot/pilot_random.h"
#include "platform/core/random.h"
#include "platform/ui/ui.h"

namespace zd::test {
namespace {

class TennisPilotTest : public TennisScene {};

TEST_F(TennisPilotTest, ReadsTheStartPopupThenTapsIt) {
  pilot.on = true;
  openLevel(0);
  frames(20);
  EXPECT_NE(Ui::findButton("StartButton"), nullptr) << "still reading";
  frames(30);
  EXPECT_EQ(Ui::findButton("StartButton"), nullptr);
  EXPECT_TRUE(gm->joystick->activeInHierarchy());
}

TEST_F(TennisPilotTest, ServesByWalkingIntoTheBall) {
  pilot.on = true;
  openLevel(0);
  seconds(6);
  EXPECT_GE(linesWith("trigger"), 1);
}

class TennisPilotMatch : public TennisScene, public ::testing::WithParamInterface<int> {};

// Level 0 (target 5, opponent at Easy) is won by a player who simply runs for every ball.
TEST_P(TennisPilotMatch, WinsLevelZero) {
  Random::seed(static_cast<std::uint64_t>(GetParam()));
  PilotRandom::seed(static_cast<std::uint64_t>(GetParam()));
  pilot.on = true;
  openLevel(0);
  EXPECT_EQ(playToEnd(300), MatchOutcome::Won);
  EXPECT_EQ(gm->playerScore, 5);
  EXPECT_LT(gm->botScore, 5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TennisPilotMatch, ::testing::Range(1, 6));

}  // namespace
}  // namespace zd::test
