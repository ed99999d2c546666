// Slow motion near the goal: only ever over a time scale of 1, never left behind.
#include "platform/kick/slow_motion.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/kick/shooter_base.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics.h"
#include "platform/scene/object.h"
#include "support/runtime_fixture.h"

namespace zd::test {
namespace {

// A ball without gravity flies at a goal line at z = 0, and the tests watch what happens to the
// global time scale, which SlowMotion shares with the rest of the game.
class SlowMotionTest : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    Time::fixedDeltaTime = 0.008f;
    ShooterBase::resetEvents();
    rt.setPhysics(std::make_unique<BulletWorld>());
    openScene("Slow", [this](Scene& s) {
      Object& line = s.createObject("Line");
      Object& b = s.createObject("Ball");
      b.addComponent<Collider>()->shape = ColliderShape::Sphere;
      ball = b.addComponent<Rigidbody>();
      ball->useGravity = false;
      ballObj = &b;
      slow = s.createObject("Slow").addComponent<SlowMotion>();
      slow->ball = ball;
      slow->goalLine = &line;
    });
  }
  // A shot at the goal from `z`, straight at its middle.
  void shot(float z, float speed = 20) {
    ballObj->setPosition({0, 1, z});
    ball->setVelocity({0, 0, speed});
    ShooterBase::EventShoot.raise();
  }
  // Counts frames, 60 to a real second, so the length does not stretch while the game is slowed.
  void seconds(double real) { frames(static_cast<int>(real * 60 + 0.5)); }

  Rigidbody* ball = nullptr;
  Object* ballObj = nullptr;
  SlowMotion* slow = nullptr;
};

TEST_F(SlowMotionTest, SlowsNearTheGoalAndComesBackOnItsOwn) {
  shot(-20);
  // At 20 units per second the ball is still 10 units out here, too far for the slowdown. The next
  // 0.35 s bring it close to the goal.
  seconds(0.5);
  EXPECT_EQ(Time::timeScale, 1);
  seconds(0.35);
  EXPECT_FLOAT_EQ(Time::timeScale, slow->slowScale);
  seconds(0.7);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(slow->slowed());
}

TEST_F(SlowMotionTest, ANewTurnNeverLeavesTheGameSlowed) {
  // Four units out is near enough for the slowdown to start within two frames.
  shot(-4);
  frames(2);
  ASSERT_TRUE(slow->slowed());
  slow->reset();
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(SlowMotionTest, APauseOrAnEndDuringTheSlowMotionKeepsItsStandstill) {
  shot(-4);
  frames(2);
  ASSERT_TRUE(slow->slowed());
  // Something else has taken over the clock. Neither the end of the slowdown, nor a reset, nor the
  // shutdown may put it back to 1.
  Time::timeScale = 0;  // the match's pause or end sequence
  seconds(2);
  EXPECT_EQ(Time::timeScale, 0);
  slow->reset();
  EXPECT_EQ(Time::timeScale, 0);
  rt.shutdown();
  EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(SlowMotionTest, NeverStartsOverAStoppedClock) {
  Time::timeScale = 0;
  shot(-4);
  frames(10);
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_FALSE(slow->slowed());
}

TEST_F(SlowMotionTest, AShotWideOfTheGoalIsNotSlowed) {
  ballObj->setPosition({9, 1, -4});
  ball->setVelocity({0, 0, 20});
  ShooterBase::EventShoot.raise();
  // Long enough for about 6.7 units, so the ball passes the line level with the goal but 9 to the
  // side.
  frames(20);
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(SlowMotionTest, LeavingTheSceneWhileSlowedRestoresTheClock) {
  shot(-4);
  frames(2);
  ASSERT_TRUE(slow->slowed());
  // The time scale is static and outlives the scene, so a slowdown still running has to be undone
  // as the scene goes.
  rt.shutdown();
  EXPECT_EQ(Time::timeScale, 1);
}

}  // namespace
}  // namespace zd::test
