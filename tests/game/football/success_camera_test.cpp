// The success camera circles its character only while switched on, at 40 degrees a second of
// game time, and follows the character when it moves.
#include "game/football/success_camera.h"

#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "support/runtime_fixture.h"

namespace zd {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class SuccessCameraTest : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    openScene("Orbit", [this](Scene& s) {
      character = &s.createObject("Character");
      character->setPosition({2, 0, 5});
      cam = &s.createObject("SuccessCam");
      cam->setPosition({2, 3, 1});  // 4 units behind the character, 3 up
      cam->lookAt({2, 1, 5});
      view = cam->addComponent<Camera>();
      view->setEnabled(false);
      orbit = cam->addComponent<SuccessCamera>();
      orbit->Player = character;
      orbit->view = view;
      orbit->setEnabled(false);
    });
    startPos = cam->position();
    startRot = cam->rotation();
  }
  Object* character = nullptr;
  Object* cam = nullptr;
  Camera* view = nullptr;
  SuccessCamera* orbit = nullptr;
  Vec3 startPos;
  Quat startRot;
};

TEST_F(SuccessCameraTest, StandsStillWhileSwitchedOff) {
  frames(120);
  expectNear(cam->position(), startPos);
  EXPECT_FALSE(view->enabled());
}

TEST_F(SuccessCameraTest, QuarterTurnKeepsDistanceHeightAndFacing) {
  orbit->setEnabled(true);
  EXPECT_TRUE(view->enabled());
  // 2.25 s at 40 degrees a second: 90 degrees, +z turns into +x, so "behind" (-z) becomes -x.
  rt.runFrames(225, 0.01f);
  expectNear(cam->position(), {-2, 3, 5}, 2e-3f);
  // Still looking at the character from the new side.
  Vec3 toChar = (character->position() + Vec3{0, 1, 0} - cam->position()).normalized();
  expectNear(cam->forward(), toChar, 2e-3f);
}

TEST_F(SuccessCameraTest, NineSecondsIsOneFullTurn) {
  orbit->setEnabled(true);
  rt.runFrames(900, 0.01f);
  expectNear(cam->position(), startPos, 5e-3f);
  expectNear(cam->forward(), startRot * Vec3::forward(), 5e-3f);
}

TEST_F(SuccessCameraTest, StopsAtTimeScaleZero) {
  orbit->setEnabled(true);
  Time::timeScale = 0;
  frames(60);
  expectNear(cam->position(), startPos);
}

TEST_F(SuccessCameraTest, FollowsAMovingCharacter) {
  orbit->setEnabled(true);
  character->setPosition({12, 0, 5});  // the camera is now 10 units left of the pivot's line
  rt.runFrames(450, 0.01f);            // half a turn about the new pivot
  expectNear(cam->position(), {22, 3, 9}, 5e-3f);
}

}  // namespace
}  // namespace zd
