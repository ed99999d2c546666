// The tennis pilot plays foot-tennis levels through the screen alone.
#include "pilot/tennis_pilot.h"

#include "game/tennis/landing_marker.h"
#include "game/tennis/tennis_scene_fixture.h"
#include "pilot/pilot_random.h"
#include "platform/core/random.h"
#include "platform/joystick/joystick.h"
#include "platform/physics/physics.h"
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
  EXPECT_EQ(gm->tennis.playerScore, 5);
  EXPECT_LT(gm->tennis.botScore, 5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TennisPilotMatch, ::testing::Range(1, 6));

}  // namespace
}  // namespace zd::test

namespace zd::test {
namespace {

class NovicePilotTest : public TennisScene {
 protected:
  void SetUp() override {
    TennisScene::SetUp();
    pilot.pilot = TennisPilot{TennisStyle::Novice};
  }
};

// The novice never touches the on-screen stick: it walks with the keys, and still serves and
// returns balls.
TEST_F(NovicePilotTest, WalksWithTheKeysAndPlays) {
  pilot.on = true;
  openLevel(0);
  Joystick* stick = gm->joystick->getComponent<Joystick>();
  const Vec3 start = gm->tennis.Players[0]->position();
  bool dragged = false, keyed = false;
  for (int i = 0; i < 20 * 60; ++i) {
    frames(1);
    dragged = dragged || stick->dragging();
    keyed = keyed || Input::getAxisRaw("Horizontal") != 0 || Input::getAxisRaw("Vertical") != 0;
  }
  EXPECT_FALSE(dragged);
  EXPECT_TRUE(keyed);
  EXPECT_GT((gm->tennis.Players[0]->position() - start).length(), 0.5f);
  EXPECT_GE(linesWith("trigger"), 2);
}

// It moves for a ball only 0.4 to 0.5 s after the court showed where it comes down, and to a
// point about half a metre off.
TEST_F(NovicePilotTest, ReactsLateAndMisjudgesByAboutHalfAMetre) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    PilotRandom::seed(seed);
    pilot.pilot = TennisPilot{TennisStyle::Novice};
    pilot.on = false;
    input.setAxes(0, 0);  // the keys the last round left down
    openLevel(0);
    ASSERT_TRUE(Ui::press("StartButton"));
    seconds(2.2);
    auto* marker = find("TennisLandingMarker")->getComponent<LandingMarker>();
    gm->tennis.Players[0]->setPosition({0, 0, -15.6f});
    GameManager::Hitter = "Bot";
    Object* ball = find("TennisBall");
    ball->setPosition({0, 1.5f, 8});
    ball->getComponent<Rigidbody>()->setVelocity({3, 6, -20});
    pilot.on = true;
    int still = 0;
    while (still < 60 && Input::getAxisRaw("Horizontal") == 0 &&
           Input::getAxisRaw("Vertical") == 0) {
      frames(1);
      ++still;
    }
    EXPECT_GE(still, 24) << "frames before the first step";
    EXPECT_LE(still, 32);
    ASSERT_TRUE(marker->shown());
    const float off = (pilot.pilot.goal() - marker->point()).length();
    EXPECT_GT(off, 0.25f);
    EXPECT_LT(off, 0.75f);
  }
}

class NovicePilotMatch : public NovicePilotTest {};

// Level 0 as a newcomer meets it (every kick aimed at the aim point) is within the novice's
// reach: it wins a fair share of twenty matches (before the court showed where to go and served
// into its reach, it won none). A few seeds swing with any change of the physics' numerics;
// `zandrivo balance --pilot novice --levels 0-0 --runs 100` is the steadier figure.
TEST_F(NovicePilotMatch, WinsMostOfLevelZero) {
  int won = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Random::seed(seed);
    PilotRandom::seed(seed);
    GameManager::resetStatics();
    pilot.pilot = TennisPilot{TennisStyle::Novice};
    pilot.on = true;
    openLevel(0);
    if (playToEnd(300) == MatchOutcome::Won) ++won;
  }
  EXPECT_GE(won, 7) << "of 20";
}

}  // namespace
}  // namespace zd::test
