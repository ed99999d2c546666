// Ray casts: nearest hit, triggers on request, inactive objects never.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace zd::test {
namespace {

class Raycast : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    build([](Scene& s) {
      makeBox(s, "far", {0, 0, 10}, {2, 2, 1});
      makeBox(s, "near", {0, 0, 5}, {2, 2, 1});
      makeBox(s, "volume", {0, 0, 3}, {2, 2, 1}, true);
      // Long along z once turned a quarter about y.
      makeBox(s, "turned", {5, 0, 0}, {4, 2, 0.2f}).setRotation(Quat::euler(0, 90, 0));
    });
  }
  Object& obj(const char* name) { return *rt.scenes().find(name); }
};

TEST_F(Raycast, HitsTheNearestAndReportsWhereAndHow) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 2}, hit));  // direction need not be unit
  EXPECT_EQ(hit.object, &obj("volume"));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3);
  EXPECT_NEAR(hit.point.z, 2.5f, 1e-3);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3);
}

TEST_F(Raycast, SkipsTriggersWhenAsked) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, false));
  EXPECT_EQ(hit.object, &obj("near"));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
}

// A ray that starts inside a shape (a camera inside a big volume) does not hit that shape.
TEST_F(Raycast, IgnoresTheShapeItStartsIn) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 3}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.object, &obj("near"));
}

TEST_F(Raycast, StopsAtMaxDistance) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f, false));
  EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 4.6f, false));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}, hit));
}

TEST_F(Raycast, NeverHitsInactiveObjects) {
  obj("volume").setActive(false);
  obj("near").setActive(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.object, &obj("far"));
  obj("near").setActive(true);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.object, &obj("near"));
}

TEST_F(Raycast, SeesRotationAndObjectsMovedSinceTheLastStep) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 1.5f}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.object, &obj("turned"));
  EXPECT_NEAR(hit.point.x, 4.9f, 1e-3);
  obj("far").setPosition({0, 0, -10});
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.object, &obj("far"));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
}

}  // namespace
}  // namespace zd::test
