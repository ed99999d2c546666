// The goal-area rules: the first tagged event of a turn decides it, the new turn comes 2.5 s
// later and costs a try; the latches start open in every football scene.
#include "game/football/triggerpannel.h"

#include <gtest/gtest.h>

#include <string>

#include "game/football/kick_rules.h"
#include "game/match/game_manager.h"
#include "platform/kick/goal_detection.h"
#include "platform/kick/shooter_base.h"
#include "platform/kick/turn_controller.h"
#include "platform/scene/object.h"
#include "support/runtime_fixture.h"

namespace zd::test {
namespace {

// A shooter that only counts its turn resets.
struct CountingShooter : ShooterBase {
  int resets = 0;
  void goalEvent(bool, int) override {}
  void reset() override { ++resets; }
  void reset(float, float) override { ++resets; }
  Rigidbody* ballBody() const override { return nullptr; }
  Object* shotFrame() const override { return nullptr; }
  float forwardSpeed() const override { return 0; }
  bool launched() const override { return false; }
  bool flightDriven() const override { return true; }
  void launchWith(Vec3, Vec3) override {}
};

class TriggerPannel : public RuntimeFixture {
 protected:
  void TearDown() override { RuntimeFixture::TearDown(); }
  void build(bool keeperLevel, int tries = 6) {
    GameManager::begoalkeeper = keeperLevel;
    GameManager::Tries = tries;
    openScene("Goal", [this](Scene& s) {
      Object& kit = s.createObject("Kit");
      shooter = kit.addComponent<CountingShooter>();
      turns = kit.addComponent<TurnController>();
      turns->shooter = shooter;
      goal = kit.addComponent<GoalDetection>();
      kick_rules::install(goal, nullptr, turns, nullptr);
      pannel = s.createObject("Ball").addComponent<triggerpannel>();
      pannel->turnController = turns;
    });
    Log::startCapture();
  }
  Object& tagged(const std::string& tag) {
    Object& o = rt.scenes().activeScene()->createObject(tag);
    o.tag = tag;
    return o;
  }
  void enter(const std::string& tag) { pannel->onTriggerEnter(tagged(tag)); }
  void touch(const std::string& tag) {
    Contact c;
    c.other = &tagged(tag);
    pannel->onContactBegan(c);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  int goaols() const {
    int n = 0;
    for (const auto& l : Log::captured()) n += l == "goaol";
    return n;
  }

  CountingShooter* shooter = nullptr;
  TurnController* turns = nullptr;
  GoalDetection* goal = nullptr;
  triggerpannel* pannel = nullptr;
};

struct Outcome {
  const char* name;
  bool volume;  // entered as a volume, else touched as a solid
  const char* tag;
  bool keeperLevel;
  bool point;
  int goaolLines;
  bool nextTurn;
  bool decided = false;  // the goal detection also decides a goal (the ball crossed the line)
};

class TurnOutcomes : public TriggerPannel, public ::testing::WithParamInterface<Outcome> {};

TEST_P(TurnOutcomes, FirstEvent) {
  const Outcome& o = GetParam();
  build(o.keeperLevel);
  int resetsBefore = shooter->resets;
  if (o.volume) {
    enter(o.tag);
  } else {
    touch(o.tag);
  }
  if (o.decided) goal->onGoal();
  EXPECT_TRUE(triggerpannel::stop);
  EXPECT_EQ(GameManager::Goal, o.point);
  EXPECT_EQ(goaols(), o.goaolLines);
  seconds(2.4);
  EXPECT_EQ(GameManager::Tries, 6);
  seconds(0.2);
  EXPECT_EQ(GameManager::Tries, o.nextTurn ? 5 : 6);
  EXPECT_EQ(shooter->resets - resetsBefore, o.nextTurn ? 1 : 0);
  EXPECT_EQ(triggerpannel::stop, !o.nextTurn);
  EXPECT_EQ(triggerpannel::tapp, std::string(o.tag) == "move left");
}

const Outcome kOutcomes[] = {
    {"GoalVolumeShooting", true, "goal", false, false, 1, true},
    {"GoalVolumeKeeping", true, "goal", true, false, 0, true},
    // A goal let in on a keeper level is no save: the detection's booking stays out of it.
    {"GoalDecidedShooting", true, "goal", false, true, 2, true, true},
    {"GoalDecidedKeeping", true, "goal", true, false, 0, true, true},
    {"KeeperTouchShooting", false, "Player", false, false, 0, true},
    {"KeeperTouchKeeping", false, "Player", true, true, 1, true},
    {"GrillShooting", false, "grill", false, false, 0, true},
    {"GrillKeeping", false, "grill", true, false, 0, true},
    {"PlayerSide", true, "playerside", true, false, 0, true},
    {"OppSide", true, "oppside", false, false, 0, true},
    {"MoveLeftShooting", true, "move left", false, false, 0, false},
    {"MoveLeftKeeping", true, "move left", true, false, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Table, TurnOutcomes, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerPannel, OnlyTheFirstEventOfATurnCounts) {
  build(true);
  // Saved, then rolling into the goal: one save, nothing conceded, one new turn.
  touch("Player");
  enter("goal");
  touch("Player");
  EXPECT_TRUE(GameManager::Goal);
  EXPECT_EQ(goaols(), 1);
  seconds(3);
  EXPECT_EQ(GameManager::Tries, 5);
  EXPECT_EQ(shooter->resets, 1);

  // Next turn: the player's side first, then the keeper: nothing.
  GameManager::Goal = false;
  enter("playerside");
  touch("Player");
  EXPECT_FALSE(GameManager::Goal);
  seconds(3);
  EXPECT_EQ(GameManager::Tries, 4);
  EXPECT_EQ(shooter->resets, 2);
}

TEST_F(TriggerPannel, AMoveLeftEntryShutsTheTurnWithoutANewOne) {
  build(true);
  enter("move left");
  EXPECT_TRUE(triggerpannel::tapp);
  enter("goal");
  touch("grill");
  touch("Player");
  EXPECT_FALSE(GameManager::Goal);
  seconds(10);
  EXPECT_EQ(GameManager::Tries, 6);
  EXPECT_EQ(shooter->resets, 0);
  // Only another caller of the new turn opens it again.
  turns->newTurn(false);
  EXPECT_FALSE(triggerpannel::stop);
  EXPECT_FALSE(triggerpannel::tapp);
  EXPECT_EQ(GameManager::Tries, 5);
}

TEST_F(TriggerPannel, EveryNewTurnCostsExactlyOneTryDownToZero) {
  build(false, 3);
  const char* firsts[] = {"goal", "Player", "grill"};
  for (const char* tag : firsts) {
    if (std::string(tag) == "goal") {
      enter(tag);
    } else {
      touch(tag);
    }
    seconds(2.6);
  }
  EXPECT_EQ(GameManager::Tries, 0);
  EXPECT_EQ(shooter->resets, 3);
}

TEST_F(TriggerPannel, TheResetWaitsInGameTimeSoAPauseHoldsIt) {
  build(false);
  enter("oppside");
  seconds(1);
  Time::timeScale = 0;
  seconds(5);
  EXPECT_EQ(GameManager::Tries, 6);
  Time::timeScale = 1;
  seconds(1.6);
  EXPECT_EQ(GameManager::Tries, 5);
}

TEST_F(TriggerPannel, LatchesLeftShutByAnEarlierSceneStartOpen) {
  // A match that ended between a latching event and its new turn.
  triggerpannel::stop = true;
  triggerpannel::tapp = true;
  build(false);
  EXPECT_FALSE(triggerpannel::stop);
  EXPECT_FALSE(triggerpannel::tapp);
  enter("goal");
  seconds(2.6);
  EXPECT_EQ(GameManager::Tries, 5);
}

TEST_F(TriggerPannel, TheLowerCaseLevelKeyBranchBooksOnlyUnderThatKey) {
  build(true);
  store.setInt("levelKey", 29);
  enter("goal");
  EXPECT_FALSE(GameManager::Goal);
  seconds(2.6);
  store.setInt("levelkey", 29);
  enter("goal");
  EXPECT_TRUE(GameManager::Goal);
  EXPECT_TRUE(triggerpannel::tapp);
}

}  // namespace
}  // namespace zd::test
