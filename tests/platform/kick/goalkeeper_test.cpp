// The goalkeeper and its sideways control: levels, placement, the dive's reach, the user's
// pointer and keys.
#include "platform/kick/goalkeeper.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/kick/keeper_control.h"
#include "platform/kick/shooter_base.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "support/runtime_fixture.h"

namespace zd::test {
namespace {

// Sets up a keeper just in front of the goal line, with a capsule for its body, its control and
// both panels. Tests move the ball or the pointer, run frames, and then look at the keeper's
// position or probe its body with rays.
class Keeper : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    Time::fixedDeltaTime = 0.008f;
    ShooterBase::resetEvents();
    // The level is shared static state, so it is reset here and again in TearDown to keep one
    // test's level out of the next.
    GoalkeeperLevel::reset();
    rt.setPhysics(std::make_unique<BulletWorld>());
    openScene("Keeper", [this](Scene& s) {
      // Behind the goal, looking back at the pitch, as in the keeper levels.
      Object& camObj = s.createObject("Camera");
      camObj.setPosition({0, 2, 2});
      camObj.lookAt({0, 1, -14});
      camObj.addComponent<Camera>();
      line = &s.createObject("Line");
      Object& l = s.createObject("LeftPost");
      l.setPosition({-3.6f, 0, 0});
      Object& r = s.createObject("RightPost");
      r.setPosition({3.6f, 0, 0});

      Object& b = s.createObject("Ball");
      b.setPosition({0, 0.16f, -24});
      b.addComponent<Collider>()->shape = ColliderShape::Sphere;
      ball = b.addComponent<Rigidbody>();
      ball->useGravity = false;
      ballObj = &b;

      Object& k = s.createObject("Goalkeeper");
      k.tag = "Player";
      k.setPosition({0, 0, -0.5f});
      auto* c = k.addComponent<Collider>();
      c->shape = ColliderShape::Capsule;
      c->radius = 0.36f;
      c->height = 2.15f;
      // Half of the 2.15 height either side of 1.08 puts the feet at about 0 and the top of the
      // head at about 2.155.
      c->center = {0, 1.08f, 0};
      // Kinematic, so the body follows the pose the keeper's code gives the object and is not
      // moved by gravity or by the ball.
      k.addComponent<Rigidbody>()->isKinematic = true;
      control = k.addComponent<KeeperControl>();
      keeper = k.addComponent<Goalkeeper>();
      panel = k.addComponent<GoalkeeperPanel>();
      modePanel = k.addComponent<KeeperControlPanel>();
      modePanel->control = control;
      control->goalkeeper = keeper;
      keeper->ball = ball;
      // Keeper and control point at each other, so both links have to be set.
      keeper->control = control;
      keeper->goalLine = line;
      keeper->leftPost = &l;
      keeper->rightPost = &r;
      keeperObj = &k;
    });
  }
  void TearDown() override {
    RuntimeFixture::TearDown();
    GoalkeeperLevel::reset();
  }
  // Does a ball-sized probe flying along +z at (x, y) meet the keeper?
  bool covers(float x, float y) {
    frames(1);  // the body follows the keeper's latest pose
    RaycastHit hit;
    for (float dx : {-0.12f, 0.0f, 0.12f})
      for (float dy : {-0.12f, 0.0f, 0.12f})
        if (Physics::raycast({x + dx, y + dy, -5}, {0, 0, 1}, hit, 10) && hit.object == keeperObj)
          return true;
    return false;
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

  Object* line = nullptr;
  Rigidbody* ball = nullptr;
  Object* ballObj = nullptr;
  Object* keeperObj = nullptr;
  KeeperControl* control = nullptr;
  Goalkeeper* keeper = nullptr;
  GoalkeeperPanel* panel = nullptr;
  KeeperControlPanel* modePanel = nullptr;
};

TEST_F(Keeper, LevelsStayBetweenZeroAndNineAndThePanelSetsTheSharedOne) {
  GoalkeeperLevel::set(12);
  EXPECT_EQ(GoalkeeperLevel::get(), 9);
  GoalkeeperLevel::set(-3);
  EXPECT_EQ(GoalkeeperLevel::get(), 0);
  panel->levelControl.setValue(2);
  EXPECT_EQ(GoalkeeperLevel::get(), 2);
}

TEST_F(Keeper, HigherLevelsReadEarlierAndReachFurther) {
  // Compares each level with the one below it, so a single pair that is equal or out of order
  // fails.
  for (int level = 1; level <= 9; ++level) {
    KeeperSkill lo = KeeperSkill::forLevel(level - 1), hi = KeeperSkill::forLevel(level);
    EXPECT_LT(hi.reaction, lo.reaction);
    EXPECT_LT(hi.aimError, lo.aimError);
    EXPECT_GT(hi.push, lo.push);
    EXPECT_LT(hi.diveTime, lo.diveTime);
  }
}

TEST_F(Keeper, ADiveStretchesTheBodyToThePointItAimsAt) {
  GoalkeeperLevel::set(9);
  struct Case {
    float side, height;
  } cases[] = {{2.2f, 1.0f}, {-2.2f, 1.0f}, {1.5f, 2.0f}, {-2.6f, 0.4f}, {0.0f, 2.3f}};
  for (const Case& c : cases) {
    keeper->reset();
    control->reset();
    // Makes sure the point is out of reach while standing, or the check after the dive would prove
    // nothing. For (0, 2.3) the lowest ray is at 2.18, just above the head at 2.155.
    ASSERT_FALSE(covers(c.side, c.height)) << c.side << "," << c.height;
    // The dive takes its height relative to the hands, while the cases give it from the ground.
    keeper->dive(c.side, c.height - keeper->handHeight);
    seconds(0.4);
    EXPECT_TRUE(covers(c.side, c.height)) << c.side << "," << c.height;
  }
  // Beyond its reach the stretch falls short.
  keeper->reset();
  keeper->dive(3.6f, 1.4f);
  seconds(0.4);
  EXPECT_FALSE(covers(3.5f, 2.3f));
}

TEST_F(Keeper, TheResetPlacesTheKeeperUnlessTheGameSkipsIt) {
  // Seen from the goal's centre the ball is 8 across for 20 out, so half a unit in front of the
  // line the keeper belongs at x = 0.2.
  ballObj->setPosition({8, 0.16f, -20});
  keeper->reset();
  // On the line from the ball to the goal's centre, a little in front of the goal line.
  EXPECT_NEAR(keeperObj->position().x, 8 * 0.5f / 20, 1e-3);
  // The control's own idea of where the keeper stands must move with the placement.
  EXPECT_NEAR(control->trackedX(), keeperObj->position().x, 1e-5);
  // Moved away from 0.2 by hand, so a placement that was not skipped would show.
  keeperObj->setPosition({1.5f, 0, -0.5f});
  keeper->skipAutoPlacement = [] { return true; };
  keeper->reset();
  EXPECT_FLOAT_EQ(keeperObj->position().x, 1.5f);
}

TEST_F(Keeper, OnlyTheComputersKeeperDivesByItself) {
  GoalkeeperLevel::set(9);
  // The ball comes straight along x = 2.5 and needs 1 s for the 20 units to the line, so the
  // keeper has to go to the side.
  ballObj->setPosition({2.5f, 1, -20});
  ball->setVelocity({0, 0, 20});
  ShooterBase::EventShoot.raise();
  seconds(1);
  EXPECT_TRUE(keeper->diving());

  keeper->reset();
  // Hands the keeper to the user; the shot is then repeated from the same spot and must bring no
  // dive.
  modePanel->setGoalkeeperMode(true);
  EXPECT_FALSE(control->computerControlled());
  ballObj->setPosition({2.5f, 1, -20});
  ShooterBase::EventShoot.raise();
  seconds(1);
  EXPECT_FALSE(keeper->diving());
}

TEST_F(Keeper, TheUsersFingerAndKeysMoveTheKeeperAndAFlickDives) {
  modePanel->setGoalkeeperMode(true);
  Camera* cam = Camera::main();
  // The finger over the point x = 2 of the keeper's line.
  Vec3 at = cam->worldToScreenPoint({2, 1, -0.5f});
  // The pointer stays down, and the second that follows gives the keeper time to run to it.
  input.press({at.x, at.y});
  seconds(1);
  EXPECT_NEAR(keeperObj->position().x, 2, 0.05f);
  input.release();
  // Looking from behind the goal, the screen's right is the world's -x.
  input.holdKey(Key::Right, true);
  seconds(0.3);
  input.holdKey(Key::Right, false);
  frames(1);
  // Starting from about 2, the key has moved it more than 1.5 units in 0.3 s.
  EXPECT_LT(keeperObj->position().x, 0.5f);
  // No dive before the shot, then a flick upwards dives towards the finger.
  Vec3 low = cam->worldToScreenPoint({-2, 0.6f, -0.5f});
  Vec3 high = cam->worldToScreenPoint({-2, 1.8f, -0.5f});
  input.press({low.x, low.y});
  frames(2);
  // A second press with no release between moves the held pointer from low to high within one
  // frame, which is the flick.
  input.press({high.x, high.y});
  frames(1);
  EXPECT_FALSE(keeper->diving());
  ShooterBase::EventShoot.raise();
  // Takes the finger back down so that the same flick can be made again, this time after the shot.
  input.press({low.x, low.y});
  frames(2);
  input.press({high.x, high.y});
  frames(1);
  EXPECT_TRUE(keeper->diving());
  seconds(0.5);
  // The dive must reach the spot under the finger and not just go to its side.
  EXPECT_TRUE(covers(-2, 1.8f));
}

}  // namespace
}  // namespace zd::test
