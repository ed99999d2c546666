// Trigger and contact events: once per new pair, every step while inside, to both objects,
// never for objects that left the world.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace zd::test {
namespace {

struct EventCase {
  const char* name;
  // Builds objects named "ball" and "target" (and anything else the case needs).
  std::function<void(Scene&)> build;
  int steps;
  int enters;    // seen by the ball and by the target alike
  int contacts;  // contacts the ball saw
  std::function<void(Object& ball, Object& target, int step)> everyStep;
  std::function<void(Object& ball, Object& target)> check;
};

Object& ballInFallingTrigger(Scene& s) {
  makeFloor(s);
  makeBox(s, "target", {0, 0.5f, 0}, {2, 1, 2}, true);
  return makeBall(s, "ball", {0, 3, 0});
}

Object& fastBall(Scene& s, float startZ = 0) {
  Object& ball = makeBall(s, "ball", {0, 1, startZ}, 0.11f, 0.5f, true);
  body(ball).useGravity = false;
  body(ball).setVelocity({0, 0, 40});
  return ball;
}

const EventCase kCases[] = {
    {"BallFallsIntoTrigger", [](Scene& s) { ballInFallingTrigger(s); }, 700, 1, 1, nullptr,
     [](Object& ball, Object& target) {
       EXPECT_TRUE(body(ball).isSleeping());  // stays keep coming while it sleeps
       // Stay comes every step from the enter on, to both sides.
       long inside = Time::frameCount - rec(ball).firstEnterFrame + 1;
       EXPECT_EQ(rec(ball).stays, inside);
       EXPECT_EQ(rec(target).stays, inside);
       EXPECT_EQ(rec(ball).entered, std::vector<std::string>{"target"});
       EXPECT_EQ(rec(target).entered, std::vector<std::string>{"ball"});
     }},
    {"MovedColliderWithoutBodyStaysInTrigger",
     [](Scene& s) {
       makeBox(s, "target", {0, 0.5f, 0}, {2, 1, 2}, true);
       makeBox(s, "ball", {5, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
     },
     200, 1, 0,
     [](Object& ball, Object&, int step) {
       if (step < 100) ball.translate({-0.05f, 0, 0});
     },
     [](Object& ball, Object& target) {
       long inside = Time::frameCount - rec(ball).firstEnterFrame + 1;
       EXPECT_GT(inside, 100);
       EXPECT_EQ(rec(ball).stays, inside);
       EXPECT_EQ(rec(target).stays, inside);
     }},
    {"BallOntoBox",
     [](Scene& s) {
       makeBox(s, "target", {0, 0, 0}, {1, 1, 1});
       makeBall(s, "ball", {0.1f, 2, 0});
     },
     200, 0, 1, nullptr,
     [](Object& ball, Object& target) {
       ASSERT_EQ(rec(target).contacts, 1);
       const Contact& b = rec(ball).lastContact;
       const Contact& t = rec(target).lastContact;
       EXPECT_EQ(b.other, &target);
       EXPECT_EQ(t.other, &ball);
       EXPECT_NEAR(b.normal.y, 1, 1e-3);  // from the box towards the ball
       EXPECT_NEAR(t.normal.y, -1, 1e-3);
       EXPECT_NEAR(b.point.y, 0.5f, 0.05f);
       EXPECT_NEAR(b.point.x, 0.1f, 0.05f);
       EXPECT_LT(b.relativeVelocity.y, -4.0f);  // it came down at about 5.2
       EXPECT_NEAR(t.relativeVelocity.y, -b.relativeVelocity.y, 1e-4);
     }},
    {"RestingBallIsOneContact",
     [](Scene& s) {
       makeBox(s, "target", {0, -0.5f, 0}, {10, 1, 10});
       makeBall(s, "ball", {0, 0.11f, 0});
     },
     500, 0, 1, nullptr, nullptr},
    {"RestingBoxIsOneContact",
     [](Scene& s) {
       makeBox(s, "target", {0, -0.5f, 0}, {10, 1, 10});
       Object& box = makeBox(s, "ball", {0, 0.6f, 0}, {1, 1, 1});
       box.addComponent<Rigidbody>();
     },
     500, 0, 1, nullptr, nullptr},
    {"TwoCollidersOnOneBodyAreOnePair",
     [](Scene& s) {
       makeBox(s, "target", {0, -0.5f, 0}, {10, 1, 10});
       Object& box = makeBox(s, "ball", {0, 1, 0}, {1, 1, 1});
       auto* second = box.addComponent<Collider>();
       second->center = {1, 0, 0};
       box.addComponent<Rigidbody>();
     },
     300, 0, 1, nullptr, nullptr},
    {"FastBallNeverPassesThinWall",
     [](Scene& s) {
       makeBox(s, "target", {0, 1, 3}, {4, 4, 0.1f});
       fastBall(s);
     },
     60, 0, 1, [](Object& ball, Object&, int) { EXPECT_LT(ball.position().z, 3.0f); },
     [](Object& ball, Object&) { EXPECT_NEAR(body(ball).velocity().z, -20, 1.0f); }},
    {"FastBallEntersThinTrigger",
     [](Scene& s) {
       // Thinner than one step of the ball less its diameter: no step starts inside it.
       makeBox(s, "target", {0, 1, 3}, {4, 4, 0.02f}, true);
       fastBall(s);
     },
     60, 1, 0, nullptr,
     [](Object& ball, Object&) {
       EXPECT_GT(ball.position().z, 19.0f);  // 60 steps at 40 per second
       EXPECT_NEAR(body(ball).velocity().z, 40, 1e-3);
     }},
    {"SwitchedOffTriggerIsBackWhenSwitchedOn",
     [](Scene& s) {
       ballInFallingTrigger(s);
       s.find("target")->setActive(false);
     },
     300, 1, 1,
     [](Object& ball, Object& target, int step) {
       if (step < 200) {
         EXPECT_EQ(rec(ball).stays, 0);
       }
       if (step == 199) target.setActive(true);  // after 200 steps, 100 to go
     },
     [](Object& ball, Object&) { EXPECT_EQ(rec(ball).stays, 100); }},
    {"SwitchedOffBallLeavesAndComesBack", [](Scene& s) { ballInFallingTrigger(s); }, 300, 2, 2,
     [](Object& ball, Object&, int step) {
       if (step == 150) ball.setActive(false);
       if (step == 200) {
         EXPECT_EQ(rec(ball).enters, 1);
         ball.setActive(true);
       }
     },
     [](Object&, Object& target) {
       // 50 steps away: the trigger heard nothing of the ball then.
       long inside = Time::frameCount - rec(target).firstEnterFrame + 1;
       EXPECT_EQ(rec(target).stays, inside - 50);
     }},
};

class PhysicsEvents : public PhysicsFixture, public ::testing::WithParamInterface<EventCase> {};

TEST_P(PhysicsEvents, Case) {
  const EventCase& c = GetParam();
  build(c.build);
  Scene& s = *rt.scenes().activeScene();
  Object& ball = *s.find("ball");
  Object& target = *s.find("target");
  for (int i = 0; i < c.steps; ++i) {
    steps(1);
    if (c.everyStep) c.everyStep(ball, target, i);
  }
  EXPECT_EQ(rec(ball).enters, c.enters);
  EXPECT_EQ(rec(target).enters, c.enters);
  EXPECT_EQ(rec(ball).contacts, c.contacts);
  if (c.check) c.check(ball, target);
}

INSTANTIATE_TEST_SUITE_P(Table, PhysicsEvents, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the ball stands within a step when it reaches the wall must not matter.
TEST_F(PhysicsFixture, FastBallMeetsThinWallsAtEveryPhaseOfTheStep) {
  for (bool trigger : {false, true}) {
    for (int k = 0; k < 8; ++k) {
      SCOPED_TRACE(testing::Message() << (trigger ? "trigger" : "wall") << " phase " << k);
      float startZ = -0.04f * k;
      build([&](Scene& s) {
        makeBox(s, "wall", {0, 1, 3}, {4, 4, trigger ? 0.02f : 0.1f}, trigger);
        fastBall(s, startZ);
      });
      Object& ball = *rt.scenes().find("ball");
      Object& wall = *rt.scenes().find("wall");
      float maxZ = -1e9f;
      for (int i = 0; i < 40; ++i) {
        steps(1);
        maxZ = std::max(maxZ, ball.position().z);
      }
      if (trigger) {
        EXPECT_EQ(rec(wall).enters, 1);
        EXPECT_EQ(rec(ball).enters, 1);
        EXPECT_GT(maxZ, 3.5f);
      } else {
        EXPECT_EQ(rec(ball).contacts, 1);
        EXPECT_LT(maxZ, 2.95f);
      }
    }
  }
}

TEST_F(PhysicsFixture, EventsSkipDisabledComponents) {
  Recorder* off = nullptr;
  build([&](Scene& s) {
    Object& ball = ballInFallingTrigger(s);
    off = ball.addComponent<Recorder>();
    off->setEnabled(false);
  });
  steps(300);
  EXPECT_EQ(rec(*rt.scenes().find("ball")).enters, 1);
  EXPECT_EQ(off->enters + off->stays + off->contacts, 0);
}

// Whichever side hears of the contact first destroys the other; the other hears nothing,
// and the world goes on without it.
TEST_F(PhysicsFixture, DestroyingTheOtherInContactBeganIsSafe) {
  build([](Scene& s) {
    makeBox(s, "box", {0, 0, 0}, {1, 1, 1});
    makeBall(s, "ball", {0, 2, 0});
  });
  Object* box = rt.scenes().find("box");
  Object* ball = rt.scenes().find("ball");
  int calls = 0;
  auto destroyOther = [&](const Contact& c) {
    ++calls;
    c.other->scene().destroy(*c.other);
  };
  rec(*box).onContact = destroyOther;
  rec(*ball).onContact = destroyOther;
  ASSERT_TRUE(stepUntil([&] { return calls > 0; }, 200));
  EXPECT_EQ(calls, 1);
  steps(100);
  EXPECT_EQ(calls, 1);
  bool boxGone = rt.scenes().find("box") == nullptr;
  bool ballGone = rt.scenes().find("ball") == nullptr;
  EXPECT_NE(boxGone, ballGone);
  if (boxGone) {
    EXPECT_LT(ball->position().y, 0.0f);  // fell through where the box was
  }
}

// A handler that takes the trigger out of the world mid-delivery (switching its object off, or
// only its collider): the stays of that step are dropped, on both sides.
TEST_F(PhysicsFixture, LeavingInEnterDropsTheRestOfThatPair) {
  for (bool wholeObject : {true, false}) {
    SCOPED_TRACE(wholeObject ? "object off" : "collider off");
    build([](Scene& s) { ballInFallingTrigger(s); });
    Object* target = rt.scenes().find("target");
    struct OutOnEnter : Component {
      bool wholeObject = true;
      void onTriggerEnter(Object& other) override {
        if (wholeObject) {
          other.setActive(false);
        } else {
          other.getComponent<Collider>()->setEnabled(false);
        }
      }
    };
    rt.scenes().find("ball")->addComponent<OutOnEnter>()->wholeObject = wholeObject;
    steps(300);
    EXPECT_EQ(rec(*target).enters, 1);
    EXPECT_EQ(rec(*target).stays, 0);
    EXPECT_EQ(rec(*rt.scenes().find("ball")).stays, 0);
  }
}

}  // namespace
}  // namespace zd::test
