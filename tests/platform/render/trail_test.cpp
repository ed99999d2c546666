// Trails keep the last `time` seconds of the path and forget teleports.
#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "support/runtime_fixture.h"

namespace zd {
namespace {

class TrailTest : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    openScene("T", [this](Scene& s) {
      ball = &s.createObject("ball");
      trail = ball->addComponent<Trail>();
      trail->time = 0.5f;
    });
  }
  // Moves the ball 0.2 m along z per frame.
  void fly(int n) {
    for (int i = 0; i < n; ++i) {
      ball->translate({0, 0, 0.2f});
      frames(1);
    }
  }
  Object* ball = nullptr;
  Trail* trail = nullptr;
};

TEST_F(TrailTest, KeepsOnlyTheLastTimeSecondsOldestFirst) {
  fly(90);
  ASSERT_GE(trail->points.size(), 2u);
  EXPECT_LE(Time::time - trail->points.front().t, trail->time + 1e-6);
  // 0.5 s at 60 frames a second: about 30 points, not 90.
  EXPECT_NEAR(static_cast<double>(trail->points.size()), 31.0, 2.0);
  EXPECT_LT(trail->points.front().pos.z, trail->points.back().pos.z);
  EXPECT_NEAR(trail->points.back().pos.z, ball->position().z, 1e-5f);
}

TEST_F(TrailTest, ZeroTimeHidesAndClears) {
  fly(10);
  trail->time = 0;
  fly(3);
  EXPECT_TRUE(trail->points.empty());
  trail->time = 1;
  fly(3);
  EXPECT_EQ(trail->points.size(), 3u);
}

TEST_F(TrailTest, TeleportStartsAFreshTrail) {
  fly(10);
  ball->setPosition({0, 0, -30});  // the ball put back on the spot
  frames(1);
  ASSERT_EQ(trail->points.size(), 1u);
  EXPECT_EQ(trail->points.front().pos, (Vec3{0, 0, -30}));
}

TEST_F(TrailTest, RestingBallDoesNotPileUpPoints) {
  fly(5);
  std::size_t n = trail->points.size();
  frames(20);
  EXPECT_LE(trail->points.size(), n);
}

}  // namespace
}  // namespace zd
