// The football set inside the real match scene: turns and tries, the latches at scene start,
// goals booked into the score, level 26's tap on the ground, and the keeper's levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/football_set.h"
#include "game/football/football_scene_fixture.h"
#include "game/football/ground_tap.h"
#include "game/football/kick_rules.h"
#include "platform/kick/computer_shooter.h"
#include "platform/kick/computer_shot_driver.h"
#include "platform/kick/keeper_control.h"
#include "platform/kick/shooter_base.h"
#include "platform/render/mesh_renderer.h"

namespace zd::test {
namespace {

class FootballMatch : public FootballScene {};

TEST_F(FootballMatch, SixTriesGiveSixShotsAndTheFirstTurnCostsNone) {
  openLevel(2);
  EXPECT_EQ(GameManager::Tries, 6);
  confirmStart();
  frames(120);
  EXPECT_EQ(GameManager::Tries, 6);
  for (int shot = 1; shot <= 6; ++shot) {
    flickAt({9, 1.5f, 0});  // wide: the far side's volume ends the turn
    ASSERT_TRUE(nextTurn()) << shot;
    EXPECT_EQ(GameManager::Tries, 6 - shot);
  }
  EXPECT_EQ(gm->football.triesleft->text, "0");
  EXPECT_EQ(playToEnd(5), MatchOutcome::Lost);
  EXPECT_EQ(score(), 0);
}

TEST_F(FootballMatch, AGoalIsCountedOnceAndTheNextTurnComesAfterTwoAndAHalfSeconds) {
  openLevel(5);
  confirmStart();
  frames(60);
  find("Goalkeeper")->setActive(false);  // an empty goal: the booking is what is tested
  flickAt({2.5f, 0.8f, 0});
  bool scored = false;
  for (int i = 0; i < 300 && !scored; ++i) {
    frames(1);
    scored = score() == 1;
  }
  ASSERT_TRUE(scored);
  frames(60);
  EXPECT_EQ(score(), 1);
  EXPECT_EQ(GameManager::Tries, 12);
  ASSERT_TRUE(nextTurn());
  EXPECT_EQ(GameManager::Tries, 11);
}

TEST_F(FootballMatch, LatchesLeftShutByAnEndedMatchAreOpenInTheNextOne) {
  triggerpannel::stop = true;
  triggerpannel::tapp = true;
  openLevel(2);
  confirmStart();
  EXPECT_FALSE(triggerpannel::stop);
  EXPECT_FALSE(triggerpannel::tapp);
  flickAt({-9, 1.5f, 0});
  EXPECT_TRUE(nextTurn());
  EXPECT_EQ(GameManager::Tries, 5);
}

TEST_F(FootballMatch, AnAimThatLingersOnOneSideDrawsTheKeeperThere) {
  openLevel(2);
  confirmStart();
  frames(30);
  Object* aim = find("AimMarker");
  auto* keeper = find("Goalkeeper")->getComponent<KeeperControl>();
  // The finger rests over the right of the goal without flicking.
  Vec3 over = Camera::main()->worldToScreenPoint({3, 0.5f, -0.9f});
  input.press({over.x, over.y});
  frames(30);
  EXPECT_NEAR(aim->position().x, 3, 0.05f);
  EXPECT_FLOAT_EQ(keeper->trackedX(), 0);
  frames(60);  // a second in the keeper's left-hand volume: two steps of half a unit
  EXPECT_FLOAT_EQ(keeper->trackedX(), 1.0f);
  EXPECT_FALSE(find("Ball")->getComponent<Shoot>()->_isShoot);
  input.release();
  frames(1);
}

TEST_F(FootballMatch, KeeperLevelsShootForTheComputerAndHandTheKeeperToTheUser) {
  openLevel(8);
  confirmStart();
  frames(2);
  Object* keeperObj = find("Goalkeeper");
  auto* control = keeperObj->getComponent<KeeperControl>();
  EXPECT_FALSE(control->computerControlled());
  EXPECT_GT(Camera::main()->object().position().z, 0);  // behind the keeper
  // A swipe does nothing here; the computer shoots by itself.
  int shots = 0;
  KickSubscription<> sub;
  sub.bind(ShooterBase::EventShoot, [&] { ++shots; });
  flickAt({2, 1, 0});
  EXPECT_EQ(shots, 0);
  frames(200);
  EXPECT_EQ(shots, 1);
}

TEST_F(FootballMatch, LevelTwentySixWantsATapOnTheGroundInsideTheGoal) {
  store.setInt("SavedQuest", 29);
  store.setInt("Mode", 0);
  store.setInt("levelKey", 26);
  rt.scenes().loadScene("MainScene");
  frames(1);
  gm = rt.scenes().findComponent<GameManager>();
  auto* rule = rt.scenes().findComponent<GroundTapRule>();
  ASSERT_NE(rule, nullptr);
  ASSERT_TRUE(rule->required());
  Object* ball = find("Ball");
  Object* ground = find("FootballGround");
  Contact tap;
  tap.other = ground;

  // Decided in the air: nothing yet; the tap before the line does not count.
  kick_rules::bookGoal(rule);
  EXPECT_FALSE(GameManager::Goal);
  ball->setPosition({1, 0.16f, -3});
  ShooterBase::EventOnCollisionEnter.raise(tap);
  EXPECT_FALSE(GameManager::Goal);
  // Down behind the line: the goal.
  ball->setPosition({1, 0.16f, 1});
  ShooterBase::EventOnCollisionEnter.raise(tap);
  EXPECT_TRUE(GameManager::Goal);
  // A goal that never comes down before the next turn is no goal.
  GameManager::Goal = false;
  kick_rules::bookGoal(rule);
  ShooterBase::EventDidPrepareNewTurn.raise();
  ShooterBase::EventOnCollisionEnter.raise(tap);
  EXPECT_FALSE(GameManager::Goal);
}

TEST_F(FootballMatch, OtherShootingLevelsBookTheGoalAtOnce) {
  openLevel(14);
  auto* rule = rt.scenes().findComponent<GroundTapRule>();
  ASSERT_NE(rule, nullptr);
  EXPECT_FALSE(rule->required());
  kick_rules::bookGoal(rule);
  EXPECT_TRUE(GameManager::Goal);
}

// The catalogue's user-shoots column decides where the computer shoots.
TEST_F(FootballMatch, TheComputerShootsExceptInTheLevelsTheUserShootsIn) {
  ComputerShotDriver driver;
  kick_rules::install(nullptr, nullptr, nullptr, &driver);
  ASSERT_TRUE(driver.userShootsHere);
  const struct {
    int level;
    bool userShoots;
  } cases[] = {{2, true},   {5, true},  {8, false},  {11, false}, {14, true}, {17, true},
               {20, false}, {26, true}, {29, false}, {0, false},  {3, false}};
  for (auto c : cases) {
    store.setInt("levelKey", c.level);
    EXPECT_EQ(driver.userShootsHere(), c.userShoots) << c.level;
  }
}

// The football set alone, switched on, with the computer shooting at the computer's keeper.
class KeeperLevels : public FootballScene {
 protected:
  void openSet() {
    store.setInt("levelKey", 5);  // a shooting level: the driver leaves the shots to us
    Random::seed(11);
    rt.scenes().registerScene("Set", [](Scene& s) {
      Object& root = content::buildFootballSet(s, nullptr);
      root.setActive(true);
    });
    rt.scenes().loadScene("Set");
    frames(2);
  }
  int savesAt(int level, int shots, float bend) {
    openSet();
    auto* shooter = ComputerShooterControl::shared;
    shooter->maxBend = bend;
    int saves = 0, flights = 0;
    bool saved = false;
    KickSubscription<> shot;
    shot.bind(ShooterBase::EventShoot, [&] {
      ++flights;
      saved = false;
    });
    KickSubscription<const Contact&> touch;
    touch.bind(ShooterBase::EventOnCollisionEnter, [&](const Contact& c) {
      if (c.other && c.other->tag == "Player" && !saved) {
        saved = true;
        ++saves;
      }
    });
    for (int i = 0; i < shots; ++i) {
      GoalkeeperLevel::set(level);
      GameManager::Tries = 99;
      shooter->shoot();
      frames(300);  // the flight, then the new turn 2.5 s after its end
    }
    EXPECT_EQ(flights, shots);
    rt.shutdown();
    return saves;
  }
};

TEST_F(KeeperLevels, ComputerShotsBendIntoTheGoalEachOnItsOwnPath) {
  openSet();
  find("Goalkeeper")->setActive(false);
  auto* shooter = ComputerShooterControl::shared;
  int goals = 0;
  KickSubscription<bool, int> fin;
  fin.bind(GoalDetection::EventFinishShot, [&](bool g, int) { goals += g; });
  std::vector<float> aims;
  for (int i = 0; i < 12; ++i) {
    GameManager::Tries = 99;
    shooter->shoot();
    aims.push_back(shooter->path().target.x);
    frames(300);
  }
  EXPECT_EQ(goals, 12);
  std::sort(aims.begin(), aims.end());
  EXPECT_GT(aims.back() - aims.front(), 3.0f);
  EXPECT_TRUE(std::adjacent_find(aims.begin(), aims.end()) == aims.end());
  // The free-kick wall stays away at every new turn.
  EXPECT_FALSE(find("WallPlayer0")->activeSelf());
}

TEST_F(KeeperLevels, HigherLevelsSaveMore) {
  // Straight shots: what the keeper reads is what comes.
  int weak = savesAt(0, 30, 0);
  int strong = savesAt(9, 30, 0);
  EXPECT_LT(weak, 15);
  EXPECT_GT(strong, weak + 10);
  // A bent shot still beats the best keeper now and then.
  int bent = savesAt(9, 30, 8);
  EXPECT_LT(bent, 27);
  EXPECT_GT(bent, weak);
}

}  // namespace
}  // namespace zd::test
