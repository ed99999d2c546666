// Animator states: play keeps a running state's time, bools hold states, one-shots return.
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "support/runtime_fixture.h"

namespace zd {
namespace {

// Runs an Animator on one scene object and checks which state, time and pose result as frames
// pass. SetUp opens the scene, fills in the component's state tables and keeps a raw pointer to
// it. The tests call play or setBool, step with frames and then read back; one-shots end on
// elapsed time, so the frame counts matter.
class AnimatorTest : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    openScene("S", [this](Scene& s) {
      a = s.createObject("Player").addComponent<Animator>();
      a->states = {{"idle", Pose::Idle},
                   {"kick", Pose::Kick},
                   {"run", Pose::Run},
                   {"celebrate", Pose::Celebrate}};
      // Bool name to the state it holds: setting "moving" leads to "run".
      a->boolStates = {{"go", "kick"}, {"moving", "run"}};
      a->stateLength = 0.5f;
    });
  }
  Animator* a = nullptr;
};

TEST_F(AnimatorTest, PlayingTheRunningStateAgainKeepsItsTime) {
  EXPECT_EQ(a->currentState(), "idle");
  EXPECT_EQ(a->pose(), Pose::Idle);
  a->play("celebrate");
  frames(12);
  const float t = a->stateTime();
  EXPECT_NEAR(t, 12 * kDt, 1e-4);
  a->play("celebrate");
  EXPECT_FLOAT_EQ(a->stateTime(), t);
  EXPECT_EQ(a->pose(), Pose::Celebrate);

  // At double speed 3 frames add 6 * kDt, 18 * kDt or 0.3 s in total, still short of the 0.5 s
  // stateLength.
  a->speed = 2;
  frames(3);
  EXPECT_NEAR(a->stateTime(), t + 6 * kDt, 1e-4);
  a->play("kick");
  EXPECT_FLOAT_EQ(a->stateTime(), 0);

  a->play("wave");  // not mapped to a pose
  EXPECT_EQ(a->pose(), Pose::Idle);
}

TEST_F(AnimatorTest, BoolHoldsItsStateWhileTrue) {
  a->setBool("moving", true);
  frames(1);
  EXPECT_EQ(a->currentState(), "run");
  frames(120);  // far past stateLength
  EXPECT_EQ(a->currentState(), "run");
  EXPECT_GT(a->stateTime(), 1.5f) << "held, not restarted";
  a->setBool("moving", false);
  frames(1);
  EXPECT_EQ(a->currentState(), "idle");
  EXPECT_FALSE(a->getBool("moving"));
  EXPECT_FALSE(a->getBool("never set"));

  a->setFloat("speed", 3.5f);
  EXPECT_FLOAT_EQ(a->getFloat("speed"), 3.5f);
  EXPECT_FLOAT_EQ(a->getFloat("never set"), 0);
}

TEST_F(AnimatorTest, OneShotReturnsToDefaultAfterItsLength) {
  a->play("celebrate");
  frames(28);  // 0.467 s
  EXPECT_EQ(a->currentState(), "celebrate");
  frames(3);
  EXPECT_EQ(a->currentState(), "idle");
  // 31 frames make 0.517 s, just past 0.5 s, so idle has barely begun unless its clock was not
  // reset.
  EXPECT_LT(a->stateTime(), kDt * 2);

  a->loopStates = {"celebrate"};
  a->play("celebrate");
  frames(120);
  EXPECT_EQ(a->currentState(), "celebrate");

  Time::timeScale = 0;  // a paused match freezes the pose
  a->play("kick");
  frames(120);
  EXPECT_EQ(a->currentState(), "kick");
  Time::timeScale = 1;
}

}  // namespace
}  // namespace zd
