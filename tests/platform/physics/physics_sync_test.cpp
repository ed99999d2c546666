// Bodies and objects keep following each other whatever the game does between steps: moves a
// sleeping body, moves its parent, switches it off and on, re-parents a collider.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace zd::test {
namespace {

struct MoveCase {
  const char* name;
  bool turnedParent;  // the holder is turned a quarter about y and scaled by 2
  bool asleep;        // the ball has gone to sleep on the floor before the move
  // What the game does; returns where the ball's centre should now be.
  std::function<Vec3(Object& holder, Object& ball)> move;
};

const MoveCase kMoves[] = {
    {"SleepingBallPutElsewhere", false, true,
     [](Object&, Object& ball) {
       ball.setPosition({3, 2, 1});
       return Vec3{3, 2, 1};
     }},
    {"ParentMovedUnderASleepingBall", false, true,
     [](Object& holder, Object& ball) {
       Vec3 before = ball.position();
       holder.setPosition(holder.position() + Vec3{3, 2, 1});
       return before + Vec3{3, 2, 1};
     }},
    {"TurnedParentMovedUnderASleepingBall", true, true,
     [](Object& holder, Object& ball) {
       Vec3 before = ball.position();
       holder.setPosition(holder.position() + Vec3{3, 2, 1});
       return before + Vec3{3, 2, 1};
     }},
    {"TurnedParentMovedUnderAFallingBall", true, false,
     [](Object& holder, Object& ball) {
       Vec3 before = ball.position();
       holder.setPosition(holder.position() + Vec3{-2, 3, 0});
       return before + Vec3{-2, 3, 0};
     }},
    {"BallSwitchedOffMovedAndSwitchedOn", false, true,
     [](Object&, Object& ball) {
       ball.setActive(false);
       ball.setPosition({-3, 2, 0});
       ball.setActive(true);
       return Vec3{-3, 2, 0};
     }},
};

class GameMovesABody : public PhysicsFixture, public ::testing::WithParamInterface<MoveCase> {};

// After the move the ball must start from the new place, awake, and fall straight down from
// there onto the floor: a body left behind, or a parent's old transform used to place the
// object, shows as a ball that stays put, jumps back or drifts sideways.
TEST_P(GameMovesABody, BallFallsFromWhereTheGamePutIt) {
  const MoveCase& c = GetParam();
  build([&](Scene& s) {
    makeFloor(s);
    Object& holder = s.createObject("holder");
    holder.setPosition({0.5f, 0, -0.5f});
    if (c.turnedParent) {
      holder.setEulerAngles({0, 90, 0});
      holder.setLocalScale({2, 2, 2});
    }
    // Under the scaled parent a ball of half the radius has the same size in the world.
    Object& ball = makeBall(s, "ball", {0.5f, c.asleep ? 0.11f : 3.0f, -0.5f},
                            c.turnedParent ? 0.055f : 0.11f);
    ball.setParent(&holder, true);
  });
  Object& holder = *rt.scenes().find("holder");
  Object& ball = *rt.scenes().find("ball");
  if (c.asleep) {
    ASSERT_TRUE(stepUntil([&] { return body(ball).isSleeping(); }, 2000));
  } else {
    steps(10);
    ASSERT_GT(ball.position().y, 1.0f);
  }
  Vec3 start = c.move(holder, ball);
  EXPECT_NEAR((ball.position() - start).length(), 0, 1e-4);
  steps(1);
  EXPECT_FALSE(body(ball).isSleeping());
  ASSERT_TRUE(stepUntil([&] { return ball.position().y < 0.2f; }, 500));
  steps(100);
  Vec3 p = ball.position();
  EXPECT_NEAR(p.x, start.x, 1e-3);
  EXPECT_NEAR(p.z, start.z, 1e-3);
  EXPECT_NEAR(p.y, 0.11f, 0.01f);
  // The body is where the object is: a ray from above meets the ball's top.
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(p + Vec3{0, 2, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object, &ball);
  EXPECT_NEAR(hit.point.y, p.y + 0.11f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Table, GameMovesABody, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// A collider whose parent is hung under another object is where its new chain puts it, even
// when the new chain's transform versions add up to the old one's (the parent's own version
// rises by one and the new grandparent's is one lower).
TEST_F(PhysicsFixture, ReparentedColliderIsFoundWhereItsNewChainPutsIt) {
  build([](Scene& s) {
    Object& oldRoot = s.createObject("oldRoot");
    oldRoot.setPosition({10, 0, 0});  // version 1
    s.createObject("newRoot");        // version 0, at the origin
    Object& mid = s.createObject("mid");
    mid.setParent(&oldRoot);
    Object& box = makeBox(s, "box", {0, 0, 0}, {1, 1, 1});
    box.setParent(&mid);
  });
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({10, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object->name, "box");
  rt.scenes().find("mid")->setParent(rt.scenes().find("newRoot"));
  EXPECT_FALSE(Physics::raycast({10, 5, 0}, {0, -1, 0}, hit));
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object->name, "box");
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3);
}

// Events go to the handlers a component has, wherever they are declared.
struct EntersCounted : Component {
  int enters = 0;
  void onTriggerEnter(Object&) override { ++enters; }
};
struct EntersInherited : EntersCounted {};
class ContactsPrivately : public Component {
 public:
  int contacts = 0;

 private:
  void onContactBegan(const Contact&) override { ++contacts; }
};

TEST_F(PhysicsFixture, HandlersInheritedOrPrivateHearTheirEvents) {
  build([](Scene& s) {
    makeFloor(s);
    makeBox(s, "zone", {0, 1, 0}, {2, 1, 2}, true);
    Object& ball = makeBall(s, "ball", {0, 3, 0});
    ball.addComponent<EntersInherited>();
    ball.addComponent<ContactsPrivately>();
  });
  Object& ball = *rt.scenes().find("ball");
  steps(300);
  EXPECT_EQ(ball.getComponent<EntersInherited>()->enters, 1);
  EXPECT_EQ(ball.getComponent<ContactsPrivately>()->contacts, 1);
  EXPECT_EQ(rec(ball).enters, 1);
}

}  // namespace
}  // namespace zd::test
