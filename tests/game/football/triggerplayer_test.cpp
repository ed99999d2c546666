// The keeper's steps while the tracked object stays in a side volume.
#include "game/football/triggerplayer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/kick/keeper_control.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics.h"
#include "platform/scene/object.h"
#include "support/runtime_fixture.h"

namespace zd::test {
namespace {

// Both tests inside a volume check the same rule from opposite sides: the keeper takes one unit
// step for each half second the object stays. The sign of the tracked x tells which volume was
// read.
class TriggerPlayer : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    Time::fixedDeltaTime = 0.008f;
    // The tests never call a trigger handler themselves, so the keeper moves only when this world
    // reports the overlap.
    rt.setPhysics(std::make_unique<BulletWorld>());
  }
  // A side volume at +x, a keeper, and the tracked object (a kinematic sensor) at `x`.
  void build(float x) {
    openScene("Steps", [this, x](Scene& s) {
      // With size 2 around 3 and -3 the volumes cover 2 to 4 and -4 to -2, so an object at 0
      // touches neither.
      for (auto [tag, cx] : {std::pair{"move left", 3.0f}, std::pair{"move right", -3.0f}}) {
        Object& v = s.createObject(tag);
        v.tag = tag;
        v.setPosition({cx, 0, 0});
        auto* c = v.addComponent<Collider>();
        c->size = {2, 2, 2};
        c->isTrigger = true;
      }
      Object& k = s.createObject("Keeper");
      keeper = k.addComponent<KeeperControl>();
      Object& t = s.createObject("Tracked");
      t.setPosition({x, 0, 0});
      t.addComponent<Collider>()->size = {0.2f, 0.2f, 0.2f};
      t.addComponent<Rigidbody>()->isKinematic = true;
      tracked = &t;
      stepper = t.addComponent<triggerplayer>();
      stepper->keeperControl = keeper;
    });
  }
  // Assumes 60 frames a second. The added half rounds to the nearest frame: 0.65 s is 39 frames
  // even if the product comes out just under 39.
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

  KeeperControl* keeper = nullptr;
  triggerplayer* stepper = nullptr;
  Object* tracked = nullptr;
};

TEST_F(TriggerPlayer, StayingInAVolumeStepsEveryHalfSecond) {
  build(3.0f);
  seconds(0.45);
  EXPECT_FLOAT_EQ(keeper->trackedX(), 0);
  // The flag is already up before the first step is due, so it marks the stay and not a step
  // taken.
  EXPECT_TRUE(stepper->move);
  seconds(0.1);
  EXPECT_FLOAT_EQ(keeper->trackedX(), 1);  // the keeper's left is +x
  seconds(0.65);                           // 1.2 s inside: two steps
  EXPECT_FLOAT_EQ(keeper->trackedX(), 2);
}

TEST_F(TriggerPlayer, TheOtherVolumeStepsTheOtherWay) {
  build(-3.0f);
  seconds(1.2);
  EXPECT_FLOAT_EQ(keeper->trackedX(), -2);
}

TEST_F(TriggerPlayer, OutsideTheVolumesNothingHappens) {
  build(0);
  seconds(2);
  EXPECT_FLOAT_EQ(keeper->trackedX(), 0);
  EXPECT_FALSE(stepper->move);
}

TEST(KeeperSteps, RefusedOutwardsBeyondThreeUnits) {
  KeeperControl k;
  struct Case {
    float x;
    bool left, right;
  } cases[] = {{0, true, true}, {3, true, true}, {3.5f, false, true}, {-3.5f, true, false}};
  // The position is set again before the second call because an accepted step has moved it.
  for (const Case& c : cases) {
    k.setTrackedX(c.x);
    EXPECT_EQ(k.stepLeft(), c.left) << c.x;
    k.setTrackedX(c.x);
    EXPECT_EQ(k.stepRight(), c.right) << c.x;
  }
  // The limit is tested on the position before the step: from 3 the step is taken and ends at 4,
  // and only the next one is refused.
  k.setTrackedX(3);
  k.stepLeft();
  EXPECT_FLOAT_EQ(k.trackedX(), 4);
  EXPECT_FALSE(k.stepLeft());
}

}  // namespace
}  // namespace zd::test
