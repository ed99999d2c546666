// Goal detection: from the launch it watches the ball against the five markers and decides
// goal (with its area) or miss, once per shot.
#include "platform/kick/goal_detection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/kick/goal_success_mark.h"
#include "platform/kick/shooter_base.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics.h"
#include "platform/scene/object.h"
#include "support/runtime_fixture.h"

namespace zd::test {
namespace {

// Builds a goal from bare marker objects and a ball that flies without gravity, then records each
// finish event. Since the flight is straight and even, the moment the ball reaches the line is
// simply distance over speed.
class GoalDetectionTest : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    Time::fixedDeltaTime = 0.008f;
    // The events are static and outlive a test, so they are emptied before the fixture binds its
    // own handler and before the scene adds its components.
    ShooterBase::resetEvents();
    GoalDetection::EventFinishShot.clear();
    rt.setPhysics(std::make_unique<BulletWorld>());
    // The handler writes into this fixture, so the subscription is kept in a member and dropped in
    // TearDown before the runtime goes.
    finishSub.bind(GoalDetection::EventFinishShot, [this](bool g, int a) {
      finishes.push_back({g, a});
    });
    openScene("Goal", [this](Scene& s) {
      auto marker = [&](const char* name, Vec3 p) {
        Object& o = s.createObject(name);
        o.setPosition(p);
        return &o;
      };
      Object& kit = s.createObject("Kit");
      goal = kit.addComponent<GoalDetection>();
      // The markers span x from -3.6 to 3.6, y from 0 to 2.4 and z from 0 at the line to 2 at the
      // back of the net.
      goal->leftPost = marker("L", {-3.6f, 0, 0});
      goal->rightPost = marker("R", {3.6f, 0, 0});
      goal->bar = marker("Bar", {0, 2.4f, 0});
      goal->goalLine = marker("Line", {0, 0, 0});
      goal->netBack = marker("Back", {0, 0, 2});
      post = marker("PostLeft", {-3.66f, 1.2f, 0});
      // A contact with an object in this list counts as touching the frame.
      goal->frameParts = {post};
      goal->onGoal = [this] { ++booked; };
      mark = kit.addComponent<GoalSuccessMark>();
      for (int i = 0; i < 6; ++i) {
        Object& m = s.createObject("Mark");
        // Marks start switched off so that an active one proves it was shown. The list is indexed
        // by area, so its order must match the area constants.
        m.setActive(false);
        mark->marks.push_back(&m);
      }
      mark->postMark = &s.createObject("PostMark");
      mark->postMark->setActive(false);
      goal->successMark = mark;

      Object& b = s.createObject("Ball");
      auto* c = b.addComponent<Collider>();
      c->shape = ColliderShape::Sphere;
      c->radius = 0.16f;
      ball = b.addComponent<Rigidbody>();
      ball->useGravity = false;
      goal->ball = ball;
      ballObj = &b;
    });
  }
  void TearDown() override {
    finishSub.reset();
    RuntimeFixture::TearDown();
  }
  // The ball at `from`, moving at `v`, and the shot event.
  void shot(Vec3 from, Vec3 v) {
    // Position and velocity are set before the event, so the ball is already on its way when the
    // watching starts.
    ballObj->setPosition(from);
    ball->setVelocity(v);
    ShooterBase::EventShoot.raise();
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

  struct Finish {
    bool goal;
    int area;
    bool operator==(const Finish&) const = default;
  };
  std::vector<Finish> finishes;
  int booked = 0;
  KickSubscription<bool, int> finishSub;
  GoalDetection* goal = nullptr;
  GoalSuccessMark* mark = nullptr;
  Rigidbody* ball = nullptr;
  Object* ballObj = nullptr;
  Object* post = nullptr;
};

TEST_F(GoalDetectionTest, AShotIntoTheGoalIsBookedOnceWithItsArea) {
  shot({0, 1, -5}, {0, 0, 10});
  // Five units at 10 per second reach the line at 0.5 s. At 0.45 s the ball is still half a unit
  // short, and at 0.65 s it is at z = 1.5, inside the net.
  seconds(0.45);
  EXPECT_TRUE(finishes.empty());
  seconds(0.2);
  ASSERT_EQ(finishes, (std::vector<Finish>{{true, kAreaCentre}}));
  EXPECT_EQ(booked, 1);
  EXPECT_TRUE(mark->marks[kAreaCentre]->activeSelf());
  EXPECT_FALSE(goal->watching());
  // However long it stays in the goal, it was one goal.
  ball->setVelocity({0, 0, 0.5f});
  seconds(2);
  EXPECT_EQ(finishes.size(), 1u);
  EXPECT_EQ(booked, 1);
}

TEST_F(GoalDetectionTest, NothingIsWatchedBeforeTheLaunchOrAfterAReset) {
  // This ball flies straight through the goal, but no shot event was raised, so nothing may be
  // reported.
  ballObj->setPosition({0, 1, -1});
  ball->setVelocity({0, 0, 10});
  seconds(1);
  EXPECT_TRUE(finishes.empty());
  shot({0, 1, -8}, {0, 0, 10});
  seconds(0.2);
  goal->reset();
  seconds(1.5);
  EXPECT_TRUE(finishes.empty());
  EXPECT_EQ(booked, 0);
}

TEST_F(GoalDetectionTest, AreasOfTheGoalFace) {
  // The points include near misses: (-1.9, 2.1) is as high as the corner points but still counts
  // as left, and (1.2, 1.4) still counts as centre.
  struct Case {
    Vec3 p;
    int area;
  } cases[] = {
      {{0, 1, 0.5f}, kAreaCentre},
      {{0, 2.0f, 0.5f}, kAreaTop},
      {{-3, 0.5f, 0.5f}, kAreaLeft},
      {{3, 0.5f, 0.5f}, kAreaRight},
      {{-3.3f, 2.1f, 0.5f}, kAreaLeftCorner},
      {{3.3f, 2.1f, 0.5f}, kAreaRightCorner},
      {{-1.9f, 2.1f, 0.5f}, kAreaLeft},
      {{1.2f, 1.4f, 0.5f}, kAreaCentre},
  };
  for (const Case& c : cases) EXPECT_EQ(goal->areaOf(c.p), c.area) << c.p.x << "," << c.p.y;
}

// Sides, ground and bar are exclusive, so x = 3.6, y = 0 and y = 2.4 are outside. Depth includes
// both ends: z = 0 and z = 2 are inside, -0.01 and 2.01 are not.
TEST_F(GoalDetectionTest, TheGoalNeedsTheBallStrictlyInsideTheFrame) {
  struct Case {
    Vec3 p;
    bool inside;
  } cases[] = {
      {{0, 1, 0}, true},      {{0, 1, -0.01f}, false}, {{0, 1, 2}, true},
      {{0, 1, 2.01f}, false}, {{3.6f, 1, 1}, false},   {{-3.59f, 1, 1}, true},
      {{0, 2.4f, 1}, false},  {{0, 0, 1}, false},      {{0, 0.01f, 1}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(goal->insideGoal(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
}

TEST_F(GoalDetectionTest, WideOfThePostIsAMissAfterASecondBeyondTheLine) {
  shot({5, 1, -2}, {0, 0, 4});
  // At 1.3 s the ball has been beyond the line for 0.8 s; the next 0.4 s bring that to 1.2 s.
  seconds(1.3);  // 0.5 s to the line, then under a second beyond it
  EXPECT_TRUE(finishes.empty());
  seconds(0.4);
  EXPECT_EQ(finishes, (std::vector<Finish>{{false, kAreaNone}}));
  EXPECT_EQ(booked, 0);
}

TEST_F(GoalDetectionTest, ABallThatStopsIsAMissAfterASecond) {
  shot({0, 1, -10}, {0, 0, 0});
  seconds(0.9);
  EXPECT_TRUE(finishes.empty());
  seconds(0.3);
  EXPECT_EQ(finishes, (std::vector<Finish>{{false, kAreaNone}}));
}

TEST_F(GoalDetectionTest, ABallRunningOffToTheSideIsAMiss) {
  // Still advancing, but far out and heading further out.
  shot({11, 1, -20}, {3, 0, 1});
  seconds(0.9);
  EXPECT_TRUE(finishes.empty());
  seconds(0.3);
  EXPECT_EQ(finishes, (std::vector<Finish>{{false, kAreaNone}}));
}

TEST_F(GoalDetectionTest, AGoalOffThePostShowsAtThePostAndStillCounts) {
  shot({-3, 1, -3}, {0, 0, 10});
  // The post marker has no collider and the ball passes it at x = -3, so the contact is raised by
  // hand, after the launch and before the ball reaches the line at 0.3 s.
  Contact c;
  c.other = post;
  ShooterBase::EventOnCollisionEnter.raise(c);
  seconds(0.5);
  ASSERT_EQ(finishes, (std::vector<Finish>{{true, kAreaLeftCorner}}));
  EXPECT_EQ(booked, 1);
  EXPECT_TRUE(mark->postMark->activeSelf());
  // The post's mark takes the place of the area's mark, so no area is shown.
  EXPECT_EQ(mark->shownArea(), -1);
}

TEST_F(GoalDetectionTest, TheSuccessMarkGoesOutAfterItsTime) {
  shot({0, 2.1f, -3}, {0, 0, 10});
  // The goal falls at about 0.3 s. The mark must still be lit at 1.5 s and be out by 2.1 s, so it
  // lasts somewhere between 1.2 and 1.8 s.
  seconds(0.5);
  ASSERT_TRUE(mark->marks[kAreaTop]->activeSelf());
  seconds(1.0);
  EXPECT_TRUE(mark->marks[kAreaTop]->activeSelf());
  seconds(0.6);
  EXPECT_FALSE(mark->marks[kAreaTop]->activeSelf());
}

}  // namespace
}  // namespace zd::test
