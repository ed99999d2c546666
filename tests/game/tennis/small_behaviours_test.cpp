// MoveTarget swings its object in x only; Rotate spins its object about y. Both run on game
// time, so they stand still at time scale 0.
#include <gtest/gtest.h>

#include "game/tennis/move_target.h"
#include "game/tennis/rotate.h"
#include "support/runtime_fixture.h"

namespace zd {
namespace {

// At speed 1 the swing goes from -4 to 4 in one second and back in the next. Time times speed
// gives the phase: 2.75 is 0.75 into an outward run, so x = -4 + 0.75 * 8 = 2. Speed 0 stays at
// the -4 end, and a negative speed mirrors the phase, so -1.25 gives 2 just as 1.25 does.
TEST(MoveTargetSwing, TriangleWaveBetweenTheEnds) {
  struct Case {
    double time;
    float speed;
    float x;
  } cases[] = {
      {0, 1, -4},    {0.25, 1, -2}, {0.5, 1, 0},   {1, 1, 4},    {1.5, 1, 0},
      {2, 1, -4},    {2.75, 1, 2},  {0.5, 2, 4},   {0.75, 2, 0}, {100, 0, -4},
      {37.5, 0, -4}, {0.5, -1, 0},  {1.25, -1, 2},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(MoveTarget::swingX(c.time, c.speed), c.x, 1e-4f)
        << "t=" << c.time << " speed=" << c.speed;
}

class SmallBehaviours : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    openScene("Behaviours", [this](Scene& s) {
      target = &s.createObject("Target");
      target->setPosition({0, 1.5f, 7});
      mover = target->addComponent<MoveTarget>();
      spinner = &s.createObject("Spinner");
      // A start angle other than 0 shows that the spin continues from the object's own rotation.
      spinner->setEulerAngles({0, 30, 0});
      rotate = spinner->addComponent<Rotate>();
    });
  }
  Object* target = nullptr;
  MoveTarget* mover = nullptr;
  Object* spinner = nullptr;
  Rotate* rotate = nullptr;
};

TEST_F(SmallBehaviours, MoveTargetFollowsGameTimeAndKeepsYAndZ) {
  frames(59);  // 1 s of game time after the opening frame
  EXPECT_NEAR(target->position().x, MoveTarget::swingX(Time::time, 1), 1e-4f);
  // The mover may write only x, so the new y and z have to survive the next frames.
  target->setPosition({target->position().x, 4, -3});  // moved by something else
  frames(15);
  EXPECT_NEAR(target->position().y, 4, 1e-5f);
  EXPECT_NEAR(target->position().z, -3, 1e-5f);
  EXPECT_NEAR(target->position().x, MoveTarget::swingX(Time::time, 1), 1e-4f);
}

TEST_F(SmallBehaviours, RotateTurnsAHundredDegreesPerSecond) {
  // The opening frame has already turned it once.
  EXPECT_NEAR(rotate->angle.y, 30 + 100 * Time::deltaTime, 1e-3f);
  rt.runFrames(50, 0.01f);  // half a second more
  const float expected = 30 + 100 * static_cast<float>(Time::time);
  EXPECT_NEAR(rotate->angle.y, expected, 1e-2f);
  Vec3 e = spinner->eulerAngles();
  // `angle` is a running total, while the object's own angle is compared within one full turn.
  EXPECT_NEAR(e.y, std::fmod(expected, 360.0f), 1e-2f);
}

TEST_F(SmallBehaviours, NothingMovesAtTimeScaleZero) {
  frames(10);
  const Vec3 pos = target->position();
  const Vec3 euler = spinner->eulerAngles();
  Time::timeScale = 0;
  // At normal time scale these two seconds would turn the spinner by 200 degrees.
  frames(120);
  EXPECT_NEAR(target->position().x, pos.x, 1e-6f);
  EXPECT_NEAR(spinner->eulerAngles().y, euler.y, 1e-4f);
}

}  // namespace
}  // namespace zd
