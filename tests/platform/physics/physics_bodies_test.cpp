// Bodies: bounce, sleep and wake, kinematic and moved colliders, teleports, scale.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace zd::test {
namespace {

// A ball dropped from h comes back up to about bounciness^2 * h, whatever the step and
// wherever within a step it meets the floor.
class Bounce : public PhysicsFixture, public ::testing::WithParamInterface<float> {};

TEST_P(Bounce, ReboundHeightFollowsRestitution) {
  Time::fixedDeltaTime = GetParam();
  const float r = 0.11f, e = 0.8f;
  for (float h = 1.0f; h < 2.01f; h += 0.125f) {
    SCOPED_TRACE(testing::Message() << "dropped from " << h);
    build([&](Scene& s) {
      makeFloor(s);
      makeBall(s, "ball", {0, h + r, 0}, r, e, true);
    });
    Object& ball = *rt.scenes().find("ball");
    ASSERT_TRUE(stepUntil([&] { return rec(ball).contacts == 1; }, 2000));
    ASSERT_TRUE(stepUntil([&] { return body(ball).velocity().y > 0; }, 20));
    float top = 0;
    ASSERT_TRUE(stepUntil(
        [&] {
          top = std::max(top, ball.position().y - r);
          return body(ball).velocity().y < 0;
        },
        2000));
    EXPECT_NEAR(top, e * e * h, 0.05f * e * e * h);
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, Bounce, ::testing::Values(0.008f, 0.02f));

// Bounces on a floor are separate contacts; the rally rules count them.
TEST_F(PhysicsFixture, EachBounceIsANewContact) {
  build([](Scene& s) {
    makeFloor(s);
    makeBall(s, "ball", {0, 1.11f, 0}, 0.11f, 0.8f);
  });
  Object& ball = *rt.scenes().find("ball");
  // Three landings: down, up to 0.64, down, up to 0.41, down.
  int ups = 0;
  float lastVy = 0;
  ASSERT_TRUE(stepUntil(
      [&] {
        float vy = body(ball).velocity().y;
        if (lastVy <= 0 && vy > 0) ++ups;
        lastVy = vy;
        return ups == 3;
      },
      2000));
  EXPECT_EQ(rec(ball).contacts, 3);
}

TEST_F(PhysicsFixture, SetVelocityWakesASleepingBody) {
  build([](Scene& s) {
    makeFloor(s);
    makeBall(s, "ball", {0, 0.11f, 0});
  });
  Object& ball = *rt.scenes().find("ball");
  ASSERT_TRUE(stepUntil([&] { return body(ball).isSleeping(); }, 1500));
  body(ball).setVelocity({0, 0, 5});
  EXPECT_FALSE(body(ball).isSleeping());
  steps(10);
  EXPECT_GT(ball.position().z, 0.3f);
  EXPECT_GT(body(ball).velocity().z, 4.0f);
}

// A floor placed once by the game follows there, then settles: a ball can sleep on it.
TEST_F(PhysicsFixture, MovedFloorSettlesAndBallsSleepOnIt) {
  build([](Scene& s) {
    makeFloor(s);
    makeBall(s, "ball", {0, 3.11f, 0});
  });
  rt.scenes().find("floor")->setPosition({0, 1.5f, 0});  // top now at y = 2
  Object& ball = *rt.scenes().find("ball");
  ASSERT_TRUE(stepUntil([&] { return body(ball).isSleeping(); }, 1500));
  EXPECT_NEAR(ball.position().y, 2.11f, 0.01f);
}

// Content adds the body before the collider as often as after.
TEST_F(PhysicsFixture, RigidbodyBeforeColliderMakesTheSameBody) {
  build([](Scene& s) {
    makeFloor(s);
    Object& o = s.createObject("ball");
    o.setPosition({0, 1, 0});
    o.addComponent<Rigidbody>()->setVelocity({1, 0, 0});
    o.addComponent<Collider>()->shape = ColliderShape::Sphere;
    o.addComponent<Recorder>();
  });
  Object& ball = *rt.scenes().find("ball");
  steps(125);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);  // radius 0.5 on the floor
  EXPECT_GT(ball.position().x, 0.5f);
  EXPECT_EQ(rec(ball).contacts, 1);
}

TEST_F(PhysicsFixture, GravityComesFromPhysicsGravityAndCanBeOff) {
  build([](Scene& s) {
    makeBall(s, "falls", {0, 10, 0});
    makeBall(s, "floats", {2, 10, 0});
    body(*s.find("floats")).useGravity = false;
  });
  Physics::gravity = {0, -2, 0};
  steps(125);  // one second
  EXPECT_NEAR(body(*rt.scenes().find("falls")).velocity().y, -2, 0.02f);
  EXPECT_NEAR(rt.scenes().find("floats")->position().y, 10, 1e-4);
  body(*rt.scenes().find("floats")).setUseGravity(true);
  steps(125);
  EXPECT_NEAR(body(*rt.scenes().find("floats")).velocity().y, -2, 0.02f);
}

TEST_F(PhysicsFixture, DragTakesItsShareOfTheVelocityEachStep) {
  build([](Scene& s) {
    Object& ball = makeBall(s, "ball", {0, 0, 0});
    body(ball).useGravity = false;
    body(ball).drag = 2;
    body(ball).angularDrag = 2;
  });
  Rigidbody& rb = body(*rt.scenes().find("ball"));
  rb.setVelocity({10, 0, 0});
  rb.setAngularVelocity({0, 10, 0});
  steps(125);
  float keep = std::pow(1 - 2 * Time::fixedDeltaTime, 125.0f);  // about e^-2 over the second
  EXPECT_NEAR(rb.velocity().x, 10 * keep, 0.01f);
  EXPECT_NEAR(rb.angularVelocity().y, 10 * keep, 0.01f);
}

// The game puts the ball back and gives it a new velocity: the body goes there with that
// velocity, and the jump is no path through the triggers in between.
TEST_F(PhysicsFixture, TeleportKeepsTheVelocityTheGameSets) {
  build([](Scene& s) {
    makeBox(s, "line", {0, 1, 5}, {4, 4, 0.1f}, true);
    Object& ball = makeBall(s, "ball", {0, 1, 8}, 0.11f, 0, true);
    body(ball).useGravity = false;
  });
  Object& ball = *rt.scenes().find("ball");
  body(ball).setVelocity({0, 0, 1});
  steps(5);
  ball.setPosition({0, 1, 0});
  body(ball).setVelocity({0, 0, 3});
  steps(1);
  EXPECT_NEAR(ball.position().z, 3 * Time::fixedDeltaTime, 1e-4);
  EXPECT_NEAR(body(ball).velocity().z, 3, 1e-4);
  EXPECT_EQ(rec(ball).enters, 0);
  // Set the velocity before the move, the other way round: same result.
  body(ball).setVelocity({0, 0, -3});
  ball.setPosition({0, 1, 8});
  steps(1);
  EXPECT_NEAR(ball.position().z, 8 - 3 * Time::fixedDeltaTime, 1e-4);
  EXPECT_EQ(rec(ball).enters, 0);
}

TEST_F(PhysicsFixture, ObjectFollowsItsBodyIncludingRotation) {
  build([](Scene& s) {
    Object& ball = makeBall(s, "ball", {1, 2, 3});
    body(ball).useGravity = false;
  });
  Object& ball = *rt.scenes().find("ball");
  body(ball).setVelocity({1, 0, 0});
  body(ball).setAngularVelocity({0, kPi, 0});  // half a turn per second about y
  steps(125);
  EXPECT_NEAR(ball.position().x, 2, 1e-3);
  // Half a turn about y takes +z to -z.
  EXPECT_NEAR(ball.forward().z, -1, 1e-3);
  EXPECT_NEAR(body(ball).angularVelocity().y, kPi, 1e-4);
}

// A kinematic body follows its object every step and pushes what is in its way.
TEST_F(PhysicsFixture, KinematicFollowsItsObjectAndPushes) {
  build([](Scene& s) {
    makeFloor(s);
    Object& pusher = makeBox(s, "pusher", {-2, 0.5f, 0}, {1, 1, 1});
    pusher.addComponent<Rigidbody>()->isKinematic = true;
    makeBall(s, "ball", {0, 0.11f, 0});
  });
  Object& pusher = *rt.scenes().find("pusher");
  Object& ball = *rt.scenes().find("ball");
  for (int i = 0; i < 125; ++i) {
    pusher.translate({2 * Time::fixedDeltaTime, 0, 0});
    steps(1);
  }
  EXPECT_NEAR(pusher.position().x, 0, 1e-3);  // the body never moved the object itself
  EXPECT_GT(ball.position().x, 0.55f);        // pushed ahead of the box's face
  EXPECT_EQ(rec(ball).contacts, 2);           // the floor, then the pusher
  EXPECT_NEAR(rec(ball).lastContact.relativeVelocity.x, -2, 0.1f);
}

// Put next to the ball from far away (a keeper reset to its line), a kinematic body nudges
// it out of the way but does not fire it off at the speed of the jump.
// The same for a collider without body placed by the game.
TEST_F(PhysicsFixture, KinematicPlacedFarAwayDoesNotLaunchWhatItLandsOn) {
  for (bool withBody : {true, false}) {
    SCOPED_TRACE(withBody ? "kinematic body" : "collider alone");
    build([&](Scene& s) {
      makeFloor(s);
      Object& keeper = makeBox(s, "keeper", {-50, 0.5f, 0}, {1, 1, 1});
      if (withBody) keeper.addComponent<Rigidbody>()->isKinematic = true;
      makeBall(s, "ball", {0.55f, 0.11f, 0});
    });
    steps(5);
    rt.scenes().find("keeper")->setPosition({0, 0.5f, 0});
    steps(10);
    EXPECT_LT(body(*rt.scenes().find("ball")).velocity().length(), 2.0f);
  }
}

// A collider with no Rigidbody on a moving parent (a kick zone on a character) moves with it.
TEST_F(PhysicsFixture, StaticColliderOnAMovingParentFollows) {
  build([](Scene& s) {
    Object& character = s.createObject("character");
    Object& zone = makeBox(s, "zone", {0, 1, 0}, {1, 1, 1}, true);
    zone.setParent(&character, true);
    Object& ball = makeBall(s, "ball", {3, 1, 0});
    body(ball).useGravity = false;
  });
  Object& character = *rt.scenes().find("character");
  Object& zone = *rt.scenes().find("zone");
  steps(5);
  EXPECT_EQ(rec(zone).enters, 0);
  character.setPosition({3, 0, 0});
  steps(2);
  EXPECT_EQ(rec(zone).enters, 1);
  EXPECT_EQ(rec(*rt.scenes().find("ball")).entered, std::vector<std::string>{"zone"});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({3, 5, 0}, {0, -1, 0}, hit));
  // The ball (radius 0.11 at y = 1) is inside the zone; the zone's top at 1.5 comes first.
  EXPECT_EQ(hit.object, &zone);
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3);
}

TEST_F(PhysicsFixture, ObjectScaleAppliesToShapes) {
  build([](Scene& s) {
    makeBox(s, "box", {0, 0, 0}, {1, 1, 1}).setLocalScale({4, 2, 1});
    Object& ball = makeBall(s, "ball", {5, 0, 0}, 0.5f);
    ball.setLocalScale({2, 2, 2});
    body(ball).useGravity = false;
  });
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1, 1e-3);
  ASSERT_TRUE(Physics::raycast({1.9f, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object->name, "box");
  ASSERT_TRUE(Physics::raycast({5, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1, 1e-3);  // radius 0.5 scaled by 2
  // Scaled later: the shape is rebuilt.
  rt.scenes().find("box")->setLocalScale({1, 1, 1});
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3);
}

TEST_F(PhysicsFixture, BodyLeavesWithItsObjectAndComesBackAtRest) {
  build([](Scene& s) {
    Object& ball = makeBall(s, "ball", {0, 1, 0});
    body(ball).useGravity = false;
  });
  Object& ball = *rt.scenes().find("ball");
  int before = world->objectCount();
  body(ball).setVelocity({0, 0, 4});
  steps(10);
  ball.setActive(false);
  EXPECT_EQ(world->objectCount(), before - 1);
  ball.setActive(true);
  EXPECT_EQ(world->objectCount(), before);
  EXPECT_EQ(body(ball).velocity(), Vec3{});
  // A velocity set while it is away is the one it comes back with.
  ball.setActive(false);
  body(ball).setVelocity({1, 0, 0});
  ball.setActive(true);
  steps(1);
  EXPECT_NEAR(body(ball).velocity().x, 1, 1e-5);
}

TEST_F(PhysicsFixture, SwitchingKinematicKeepsTheBodyInPlace) {
  build([](Scene& s) {
    makeFloor(s);
    makeBall(s, "ball", {0, 2, 0});
  });
  Object& ball = *rt.scenes().find("ball");
  body(ball).setKinematic(true);
  steps(50);
  EXPECT_NEAR(ball.position().y, 2, 1e-5);
  body(ball).setKinematic(false);
  steps(100);
  EXPECT_LT(ball.position().y, 0.5f);
}

}  // namespace
}  // namespace zd::test
