// Camera math works without a window: the game casts rays and places markers through it.
#include <gtest/gtest.h>

#include "platform/core/screen.h"
#include "platform/render/mesh_renderer.h"
#include "support/runtime_fixture.h"

namespace zd {
namespace {

// One view to test from: the camera's place, its rotation in degrees about x, y and z, and the
// screen size in pixels.
struct Pose {
  Vec3 position;
  Vec3 euler;
  int width, height;
};

// Straight, turned, tilted, rolled; landscape and portrait screens.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, 1280, 720},    {{3, 1.5f, -10}, {0, 90, 0}, 1280, 720},
    {{0, 6, -8}, {30, 0, 0}, 1280, 720},  {{-2, 2, 4}, {15, -140, 10}, 720, 1280},
    {{1, 1, 1}, {-20, 45, 30}, 320, 240},
};

// Runs each TEST_P below once per entry of kPoses, so expectations must hold for any rotation and
// aspect ratio and are built from the camera's own axes.
class CameraMath : public test::RuntimeFixture, public ::testing::WithParamInterface<Pose> {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    const Pose& p = GetParam();
    Screen::width = p.width;
    Screen::height = p.height;
    // Capturing p by value copies the whole Pose into the scene step, while cam is written through
    // this for the tests to use.
    openScene("Cam", [this, p](Scene& s) {
      Object& o = s.createObject("cam");
      o.setPosition(p.position);
      o.setEulerAngles(p.euler);
      cam = o.addComponent<Camera>();
    });
  }
  Camera* cam = nullptr;
};

TEST_P(CameraMath, PointAheadLandsInTheCentreAtItsDistance) {
  Object& o = cam->object();
  // z comes back in world units along forward, not as a 0 to 1 depth. The tolerance grows with it:
  // 0.0005 at 0.5, but 0.25 at 250.
  for (float d : {0.5f, 7.0f, 250.0f}) {
    Vec3 s = cam->worldToScreenPoint(o.position() + o.forward() * d);
    EXPECT_NEAR(s.x, Screen::width / 2.0f, 1e-2f);
    EXPECT_NEAR(s.y, Screen::height / 2.0f, 1e-2f);
    EXPECT_NEAR(s.z, d, 1e-3f * d);
  }
}

TEST_P(CameraMath, RightIsRightAndUpIsUpOnScreen) {
  Object& o = cam->object();
  Vec3 ahead = o.position() + o.forward() * 10;
  Vec3 right = cam->worldToScreenPoint(ahead + o.right());
  Vec3 up = cam->worldToScreenPoint(ahead + o.up());
  // One unit sideways at ten ahead must shift the point by more than a pixel. Screen y grows
  // upwards, so up gives a larger y, not a smaller one.
  EXPECT_GT(right.x, Screen::width / 2.0f + 1);
  EXPECT_NEAR(right.y, Screen::height / 2.0f, 1e-2f);
  EXPECT_GT(up.y, Screen::height / 2.0f + 1);
  EXPECT_NEAR(up.x, Screen::width / 2.0f, 1e-2f);
}

TEST_P(CameraMath, RayThroughTheCentreGoesAlongForwardFromTheNearPlane) {
  Camera::Ray r = cam->screenPointToRay({Screen::width / 2.0f, Screen::height / 2.0f, 0});
  Vec3 f = cam->object().forward();
  EXPECT_NEAR(dot(r.direction, f), 1.0f, 1e-5f);
  EXPECT_NEAR(r.direction.length(), 1.0f, 1e-5f);
  // The ray starts nearClip ahead of the camera, not at the camera's position.
  EXPECT_NEAR(distance(r.origin, cam->object().position() + f * cam->nearClip), 0, 1e-4f);
}

TEST_P(CameraMath, RayThroughAPixelPassesThePointSeenThere) {
  Object& o = cam->object();
  // Off both axes by different amounts, so a mirrored or swapped axis shows, which a point in the
  // centre would hide.
  Vec3 world = o.position() + o.forward() * 12 + o.right() * 2 - o.up() * 1.5f;
  Vec3 s = cam->worldToScreenPoint(world);
  Camera::Ray r = cam->screenPointToRay(s);
  Vec3 toPoint = world - r.origin;
  // The point lies on the ray: no part of it off the ray's line.
  Vec3 off = toPoint - r.direction * dot(toPoint, r.direction);
  EXPECT_LT(off.length(), 1e-3f);
  // The line also runs backwards from the origin; a positive dot puts the point ahead of it.
  EXPECT_GT(dot(toPoint, r.direction), 0);
}

TEST_P(CameraMath, WorldToScreenToWorldRoundTrips) {
  Object& o = cam->object();
  const Vec3 offsets[] = {{0, 0, 3}, {4, -2, 20}, {-7, 5, 9}, {0.3f, 0.2f, 0.4f}};
  for (Vec3 local : offsets) {
    Vec3 world = o.position() + o.rotation() * local;
    Vec3 back = cam->screenToWorldPoint(cam->worldToScreenPoint(world));
    // The allowance grows with distance: {-7, 5, 9} is about 12.4 long, so it may be off by about
    // 0.0027.
    EXPECT_NEAR(distance(back, world), 0, 2e-4f * (1 + local.length()));
  }
}

// The GL matrices must agree with the CPU projection, or what is drawn is not what is hit.
TEST_P(CameraMath, MatricesProjectLikeWorldToScreen) {
  Object& o = cam->object();
  // The view matrix applies first, taking world to camera space, then the projection takes that to
  // clip space.
  Mat4 vp = cam->projectionMatrix() * cam->viewMatrix();
  const Vec3 offsets[] = {{0, 0, 5}, {3, 1, 15}, {-2, -3, 40}};
  for (Vec3 local : offsets) {
    Vec3 world = o.position() + o.rotation() * local;
    float w = 0;
    Vec3 ndc = vp.project(world, &w);
    Vec3 s = cam->worldToScreenPoint(world);
    EXPECT_GT(w, 0) << "in front of the camera must have a positive clip w";
    // Maps -1..1 to pixels: x = 0 on a 1280 wide screen gives (0 + 1) * 0.5 * 1280 = 640.
    EXPECT_NEAR((ndc.x + 1) * 0.5f * Screen::width, s.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * Screen::height, s.y, 0.05f);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
  }
  // Nearer points get smaller depth values, so the depth test keeps the near one.
  EXPECT_LT(vp.project(o.position() + o.forward() * 2).z,
            vp.project(o.position() + o.forward() * 9).z);
}

// Without a name generator the cases are numbered in table order, so a failure ending in /3 is the
// rolled portrait pose.
INSTANTIATE_TEST_SUITE_P(Poses, CameraMath, ::testing::ValuesIn(kPoses));

class MainCamera : public test::RuntimeFixture {};

TEST_F(MainCamera, HighestDepthAmongEnabledCamerasOnActiveObjects) {
  Camera *low = nullptr, *high = nullptr, *off = nullptr;
  openScene("Cams", [&](Scene& s) {
    low = s.createObject("low").addComponent<Camera>();
    high = s.createObject("high").addComponent<Camera>();
    // low keeps its default depth, which must stay below 5 for the expectations here to hold.
    high->depth = 5;
    off = s.createObject("off").addComponent<Camera>();
    off->depth = 9;
  });
  off->object().setActive(false);
  // off has the greatest depth, 9, but its object is inactive, so 5 wins.
  EXPECT_EQ(Camera::main(), high);
  high->setEnabled(false);
  EXPECT_EQ(Camera::main(), low);
  off->object().setActive(true);
  EXPECT_EQ(Camera::main(), off);
  rt.scenes().openScenes().front()->destroy(off->object());
  // The frame lets the destruction finish before main() is asked again; off must not be used from
  // here on.
  frames(1);
  EXPECT_EQ(Camera::main(), low);
  rt.shutdown();
  EXPECT_EQ(Camera::main(), nullptr);
  // The list is static, so a camera left in it would still be there after this runtime is gone.
  EXPECT_TRUE(Camera::all.empty());
}

}  // namespace
}  // namespace zd
