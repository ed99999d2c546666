// The swipe shooter: screen factors, the turn reset, the launch tests and velocity, steering
// until the control line, the forward speed held in flight and the contact rules.
#include "game/football/shoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/screen.h"
#include "platform/kick/goal_detection.h"
#include "platform/physics/bullet_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "support/runtime_fixture.h"

namespace zd::test {
namespace {

class ShootTest : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    Screen::width = 1080;
    Screen::height = 1920;
    Shoot::resetStatics();
    GoalDetection::EventFinishShot.clear();
    rt.setPhysics(std::make_unique<BulletWorld>());
  }

  // Camera behind the spot, a wall across the goal line for the finger's ray, a floor.
  void build() {
    openScene("Shot", [this](Scene& s) {
      Object& camObj = s.createObject("Camera");
      camObj.setPosition({0, 1.6f, -29});
      camObj.lookAt({0, 1.0f, 0});
      cam = camObj.addComponent<Camera>();

      Object& wall = s.createObject("Target");
      wall.setPosition({0, 5, 0.5f});
      auto* wc = wall.addComponent<Collider>();
      wc->size = {60, 10, 1};
      if (withNet) {
        Object& net = s.createObject("Net");
        net.tag = "Net";
        net.setPosition({0, 1, -12});
        net.addComponent<Collider>()->size = {20, 6, 0.2f};
      }
      Object& floor = s.createObject("Floor");
      floor.setPosition({0, -0.5f, -20});
      floor.addComponent<Collider>()->size = {60, 1, 60};

      Object& frame = s.createObject("ShotFrame");
      Object& b = s.createObject("Ball", &frame);
      b.tag = "Ball";
      b.setPosition({0, 0.16f, -24});
      auto* c = b.addComponent<Collider>();
      c->shape = ColliderShape::Sphere;
      c->radius = 0.16f;
      body = b.addComponent<Rigidbody>();
      body->useGravity = gravity;
      body->continuous = true;  // as the game's ball: a fast, small body
      trail = b.addComponent<Trail>();
      Object& kicker = s.createObject("Kicker");
      kick = kicker.addComponent<Animator>();
      target = &s.createObject("Aim");
      target->setPosition({2.5f, 0.02f, -0.9f});
      shadow = &s.createObject("Shadow");

      shoot = b.addComponent<Shoot>();
      shoot->Shootterr = kick;
      shoot->_ballControlLimit = 5;
      shoot->_ball = body;
      shoot->_ballTarget = target;
      shoot->_ballShadow = shadow;
      shoot->_effect = trail;
      shoot->_enableTouch = true;
      shoot->_mainCam = cam;
      ball = &b;
    });
  }

  Vec2 screenOf(Vec3 world) const {
    Vec3 p = cam->worldToScreenPoint(world);
    return {p.x, p.y};
  }
  // One frame with the finger at p (pressed if it was up).
  void finger(Vec2 p) {
    input.press(p);
    frames(1);
  }
  void lift() {
    input.release();
    frames(1);
  }
  // Touch at `from`, then one move to `to`.
  void swipe(Vec2 from, Vec2 to) {
    finger(from);
    finger(to);
  }
  Vec3 velocity() const { return body->velocity(); }

  bool withNet = false;
  bool gravity = false;  // the checks read velocities, so the ball flies straight by default
  Camera* cam = nullptr;
  Rigidbody* body = nullptr;
  Trail* trail = nullptr;
  Animator* kick = nullptr;
  Object* target = nullptr;
  Object* shadow = nullptr;
  Object* ball = nullptr;
  Shoot* shoot = nullptr;
};

TEST_F(ShootTest, ScreenFactorsOfAPortraitPhone) {
  build();
  EXPECT_FLOAT_EQ(shoot->minDistance, 200);
  EXPECT_FLOAT_EQ(shoot->factorUp, 0.0085f);
  EXPECT_FLOAT_EQ(shoot->factorDown, 0.003f);
  EXPECT_FLOAT_EQ(shoot->factorLeftRight, 15.04f / 1080);
  EXPECT_EQ(shoot->orientation, ScreenOrientation::Portrait);
  EXPECT_TRUE(Log::contains(
      "Orientation : Portrait\t Screen height = 1920\t Screen width = 1080\t factorUp = "
      "0.0085\t factorDown = 0.003\t factorLeftRight = 0.01392593\t minDistance = 200"));
  // Fine physics from the first football scene on.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.008f);
  EXPECT_FLOAT_EQ(Time::maximumDeltaTime, 0.2f);
}

TEST_F(ShootTest, TurningTheScreenRecomputesTheFactors) {
  build();
  Screen::width = 1920;
  Screen::height = 1080;
  frames(1);
  EXPECT_FLOAT_EQ(shoot->minDistance, 112.5f);
  EXPECT_FLOAT_EQ(shoot->factorUp, 16.32f / 1080);
  EXPECT_EQ(shoot->orientation, ScreenOrientation::LandscapeLeft);
}

TEST_F(ShootTest, ResetPutsTheBallOnTheSpotAndRaisesTheTurnEventsInOrder) {
  build();
  std::vector<std::string> order;
  KickSubscription<float> x, z, speed;
  KickSubscription<> turn;
  x.bind(Shoot::EventChangeBallX, [&](float v) { order.push_back("x" + std::to_string(v)); });
  z.bind(Shoot::EventChangeBallZ, [&](float v) { order.push_back("z" + std::to_string(v)); });
  speed.bind(Shoot::EventChangeSpeedZ, [&](float) { order.push_back("speed"); });
  turn.bind(Shoot::EventDidPrepareNewTurn, [&] { order.push_back("turn"); });

  frames(10);  // the first turn's trail is back on
  // A flight under way: the reset must end it and bring everything back.
  ball->setPosition({3, 2, -10});
  ball->setLocalEulerAngles({20, 30, 40});
  body->setVelocity({1, 2, 3});
  shoot->_isShoot = true;
  shoot->_isShooting = false;
  shoot->_canControlBall = false;
  trail->time = 1;
  Log::startCapture();
  shoot->reset();

  EXPECT_EQ(order, (std::vector<std::string>{"x" + std::to_string(0.0f),
                                             "z" + std::to_string(-24.0f), "speed", "turn"}));
  EXPECT_TRUE(Log::contains("<color=#c3ff55>Reset Ball Pos, x = 0, z = -24</color>"));
  Vec3 p = ball->position();
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.y, 0.16f, 1e-5);
  EXPECT_NEAR(p.z, -24, 1e-5);
  EXPECT_EQ(ball->localRotation(), Quat::identity());
  EXPECT_EQ(body->velocity(), Vec3::zero());
  EXPECT_TRUE(shoot->_isShooting);
  EXPECT_FALSE(shoot->_isShoot);
  EXPECT_TRUE(shoot->_canControlBall);
  EXPECT_NEAR(shoot->_zVelocity, 18 + 12 * 7.5f / 13.5f, 1e-4);  // 24.67 at the spot
  EXPECT_FLOAT_EQ(shoot->BallPositionZ(), -24);
  // The aim marker comes back to the centre line, keeping its height and depth.
  EXPECT_EQ(target->position(), (Vec3{0, 0.02f, -0.9f}));
  // The trail hides, then shows again a tenth of a second later.
  EXPECT_EQ(trail->time, 0);
  frames(4);
  EXPECT_EQ(trail->time, 0);
  frames(4);
  EXPECT_EQ(trail->time, 1);
}

TEST_F(ShootTest, ASpotOffTheCentreTurnsTheShotFrameTowardsTheGoal) {
  build();
  shoot->reset(6, -20);
  Object* frame = ball->parent();
  Vec3 f = frame->forward();
  Vec3 want = Vec3{-6, 0, 20}.normalized();
  EXPECT_NEAR(f.x, want.x, 1e-4);
  EXPECT_NEAR(f.z, want.z, 1e-4);
  EXPECT_NEAR(ball->position().x, 6, 1e-4);
  EXPECT_NEAR(ball->position().z, -20, 1e-4);
  // The speed follows the distance along the frame: sqrt(6^2 + 20^2) = 20.88.
  float d = std::sqrt(36.0f + 400.0f);
  EXPECT_NEAR(shoot->_zVelocity, 18 + 12 * (d - 16.5f) / 13.5f, 1e-3);
  // Nearer than the near end gives the slowest shot.
  shoot->reset(0, -10);
  EXPECT_FLOAT_EQ(shoot->_zVelocity, 18);
}

struct SwipeCase {
  const char* name;
  Vec2 from;  // offset of the touch from the screen's centre
  Vec2 to;    // offset of the move
  bool launches;
};

class SwipeLaunch : public ShootTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeLaunch, Case) {
  build();
  const SwipeCase& c = GetParam();
  Vec2 centre{540, 960};
  int shots = 0;
  KickSubscription<> sub;
  sub.bind(Shoot::EventShoot, [&] { ++shots; });
  swipe(centre + c.from, centre + c.to);
  EXPECT_EQ(shoot->_isShoot, c.launches);
  EXPECT_EQ(shots, c.launches ? 1 : 0);
  EXPECT_EQ(velocity().z > 1, c.launches);
}

// minDistance is 200 pixels on this screen.
const SwipeCase kSwipes[] = {
    {"ExactlyTheShortestSwipe", {0, -200}, {0, 0}, true},
    {"OnePixelShort", {0, -199}, {0, 0}, false},
    {"DiagonalLongEnough", {-120, -160}, {0, 0}, true},
    {"DownwardsHoweverLong", {0, 700}, {0, 0}, false},
    {"SidewaysHoweverLong", {-500, 0}, {0, 0}, false},
    {"AtNothingAbove", {0, -200}, {0, 950}, false},
};
INSTANTIATE_TEST_SUITE_P(Edges, SwipeLaunch, ::testing::ValuesIn(kSwipes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShootTest, AFailedMoveTestsAgainFromTheTouchDownPoint) {
  build();
  Vec2 centre{540, 960};
  finger(centre - Vec2{0, 150});  // touch
  finger(centre - Vec2{0, 100});  // 50 up: too short
  EXPECT_FALSE(shoot->_isShoot);
  finger(centre + Vec2{0, 60});  // 210 up from the touch
  EXPECT_TRUE(shoot->_isShoot);
  // 210 pixels from the touch-down point, not 160 from the previous move.
  EXPECT_NEAR(velocity().y, 210 * shoot->factorUp, 1e-3);
}

TEST_F(ShootTest, ASwipeEndingOnTheBallWaitsUntilTheFingerLeavesIt) {
  build();
  Vec2 onBall = screenOf(ball->position());
  finger(onBall - Vec2{0, 300});
  finger(onBall);
  EXPECT_FALSE(shoot->_isShoot);
  finger(onBall + Vec2{0, 80});
  EXPECT_TRUE(shoot->_isShoot);
}

TEST_F(ShootTest, LaunchVelocityFollowsTheSwipeAndThePointUnderTheFinger) {
  build();
  // Straight ahead: no sideways speed, no spin; 600 pixels up give 5.1 units per second.
  Vec2 ahead = screenOf({0, 1.2f, 0});
  swipe(ahead - Vec2{0, 600}, ahead);
  ASSERT_TRUE(shoot->_isShoot);
  EXPECT_NEAR(velocity().x, 0, 1e-3);
  EXPECT_NEAR(velocity().y, 5.1f, 1e-3);
  EXPECT_NEAR(velocity().z, shoot->_zVelocity, 1e-3);
  EXPECT_NEAR(body->angularVelocity().y, 0, 1e-3);

  // Aimed at x = 3 on the wall's face (z = 0): k = d.x / d.z of the point seen from the ball.
  lift();
  shoot->reset();
  Vec2 right = screenOf({3, 1.2f, 0});
  swipe(right - Vec2{0, 400}, right);
  ASSERT_TRUE(shoot->_isShoot);
  Vec3 hit = shoot->_hit.point;
  float k = hit.x / (hit.z + 24);
  EXPECT_NEAR(velocity().x, shoot->_zVelocity * k, 1e-2);
  EXPECT_NEAR(body->angularVelocity().y, shoot->_zVelocity * k, 1e-2);
  EXPECT_GT(velocity().x, 2.5f);
}

TEST_F(ShootTest, SteeringAddsEachStepUntilTheControlLine) {
  build();
  Vec2 ahead = screenOf({0, 1.2f, 0});
  swipe(ahead - Vec2{0, 400}, ahead);
  ASSERT_TRUE(shoot->_isShoot);
  Vec3 v0 = velocity();
  float spin0 = body->angularVelocity().y;

  // Ten pixels sideways: 10 * 15.04 / 1080 * 0.8 = 0.111 of speed, 0.139 of spin.
  finger(ahead + Vec2{10, 0});
  EXPECT_NEAR(velocity().x - v0.x, 0.1114f, 1e-3);
  EXPECT_NEAR(body->angularVelocity().y - spin0, 0.1393f, 1e-3);
  // Up steps use factorUp, down steps factorDown; the forward speed is untouched.
  float vy = velocity().y;
  finger(ahead + Vec2{10, 40});
  EXPECT_NEAR(velocity().y - vy, 40 * 0.0085f, 1e-3);
  vy = velocity().y;
  finger(ahead + Vec2{10, 0});
  EXPECT_NEAR(velocity().y - vy, -40 * 0.003f, 1e-3);
  EXPECT_NEAR(velocity().z, shoot->_zVelocity, 1e-3);

  // Past the control line the finger lets go of the ball for the rest of the turn.
  ball->setPosition({0, 1, -5});
  finger(ahead + Vec2{60, 0});
  EXPECT_FALSE(shoot->_canControlBall);
  ball->setPosition({0, 1, -15});
  float vx = velocity().x;
  finger(ahead + Vec2{200, 0});
  EXPECT_NEAR(velocity().x, vx, 1e-3);
}

TEST_F(ShootTest, LiftingTheFingerEndsTheSteeringForTheTurn) {
  build();
  Vec2 ahead = screenOf({0, 1.2f, 0});
  swipe(ahead - Vec2{0, 400}, ahead);
  lift();
  EXPECT_FALSE(shoot->_canControlBall);
  float vx = velocity().x;
  finger(ahead);
  finger(ahead + Vec2{150, 0});
  EXPECT_NEAR(velocity().x, vx, 1e-3);
}

TEST_F(ShootTest, TheFlightKeepsItsForwardSpeedAndKicksForTwoSecondsAfter) {
  build();
  Vec2 ahead = screenOf({0, 1.2f, 0});
  swipe(ahead - Vec2{0, 400}, ahead);
  lift();
  // Something slowed the ball down: the next frame drives it on at the shot's pace.
  body->setVelocity({0.5f, 1, 3});
  frames(1);
  EXPECT_NEAR(velocity().z, shoot->_zVelocity, 1e-3);
  EXPECT_NEAR(velocity().x, 0.5f, 1e-3);
  EXPECT_TRUE(kick->getBool("go"));
  // The flight ends; "go" drops 2 s after the last driven frame.
  shoot->goalEvent(true, kAreaCentre);
  frames(110);
  EXPECT_TRUE(kick->getBool("go"));
  frames(15);
  EXPECT_FALSE(kick->getBool("go"));
}

TEST_F(ShootTest, TouchesDoNothingInTheTutorialOrWithTouchOff) {
  build();
  Vec2 ahead = screenOf({0, 1.2f, 0});
  shoot->_isInTutorial = true;
  swipe(ahead - Vec2{0, 400}, ahead);
  EXPECT_FALSE(shoot->_isShoot);
  lift();
  shoot->_isInTutorial = false;
  shoot->_enableTouch = false;
  swipe(ahead - Vec2{0, 400}, ahead);
  EXPECT_FALSE(shoot->_isShoot);
  lift();

  // A ball already launched keeps its pace after touch is switched off.
  shoot->_enableTouch = true;
  swipe(ahead - Vec2{0, 400}, ahead);
  ASSERT_TRUE(shoot->_isShoot);
  shoot->disableTouch();
  EXPECT_TRUE(shoot->_enableTouch);  // off only at the end of the frame
  frames(1);
  EXPECT_FALSE(shoot->_enableTouch);
  body->setVelocity({0, 0, 2});
  frames(1);
  EXPECT_NEAR(velocity().z, shoot->_zVelocity, 1e-3);
}

struct ContactCase {
  const char* tag;
  bool endsFlight;
  float keptShare;  // of the velocity after the contact
};

class ContactRules : public ShootTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactRules, Case) {
  build();
  const ContactCase& c = GetParam();
  Vec2 ahead = screenOf({0, 1.2f, 0});
  swipe(ahead - Vec2{0, 400}, ahead);
  ASSERT_TRUE(shoot->_isShoot);
  int heard = 0;
  KickSubscription<const Contact&> sub;
  sub.bind(Shoot::EventOnCollisionEnter, [&](const Contact&) { ++heard; });
  Object& other = rt.scenes().activeScene()->createObject("Other");
  other.tag = c.tag;
  body->setVelocity({3, 6, 9});
  Contact contact;
  contact.other = &other;
  shoot->onContactBegan(contact);
  EXPECT_EQ(!shoot->_isShooting, c.endsFlight);
  EXPECT_NEAR(velocity().y, 6 * c.keptShare, 1e-4);
  EXPECT_EQ(heard, 1);
}

const ContactCase kContacts[] = {
    {"Player", true, 1}, {"Obstacle", true, 1}, {"Net", true, 1.0f / 3},
    {"Wall", true, 1},   {"grill", false, 1},   {"Post", false, 1},
};
INSTANTIATE_TEST_SUITE_P(Tags, ContactRules, ::testing::ValuesIn(kContacts),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(ShootTest, ABallInTheNetIsSlowedAndNoLongerDriven) {
  gravity = true;
  withNet = true;  // a real net across the flight
  build();
  Vec2 ahead = screenOf({0, 1.2f, 0});
  swipe(ahead - Vec2{0, 300}, ahead);
  lift();
  ASSERT_TRUE(rt.runUntil([&] { return !shoot->_isShooting; }, 120));
  frames(30);
  EXPECT_LT(ball->position().z, -11.0f);
  EXPECT_LT(std::fabs(velocity().z), 4.0f);
}

TEST_F(ShootTest, TheFinishShotEndsTheFlightUntilTheScenesShooterGoes) {
  build();
  Vec2 ahead = screenOf({0, 1.2f, 0});
  swipe(ahead - Vec2{0, 400}, ahead);
  GoalDetection::EventFinishShot.raise(false, kAreaNone);
  EXPECT_FALSE(shoot->_isShooting);
  EXPECT_FALSE(shoot->_canControlBall);
  EXPECT_EQ(Shoot::share, shoot);
  EXPECT_EQ(GoalDetection::EventFinishShot.size(), 2u);
  rt.shutdown();
  EXPECT_EQ(Shoot::share, nullptr);
  EXPECT_EQ(GoalDetection::EventFinishShot.size(), 1u);
}

}  // namespace
}  // namespace zd::test
