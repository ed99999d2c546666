// The computer-shot driver: whether it shoots at all, its delay, cancelling, the hand-over
// after the first frame.
#include "platform/kick/computer_shot_driver.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/anim/animator.h"
#include "platform/kick/camera_switch.h"
#include "platform/kick/computer_shooter.h"
#include "platform/kick/keeper_control.h"
#include "platform/kick/shooter_base.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "support/runtime_fixture.h"

namespace zd::test {
namespace {

// Stands in for the real shooter: a shot only raises a count, so tests can tell one shot from
// several.
struct CountingShooter : ComputerShooterControl {
  int shots = 0;
  void shoot() override { ++shots; }
};

// The scene is built by build() and not in SetUp, so a test can choose the predicate first and can
// build again after a shutdown.
class Driver : public RuntimeFixture {
 protected:
  void TearDown() override { RuntimeFixture::TearDown(); }
  void build(bool forced = false) {
    openScene("Kick", [this, forced](Scene& s) {
      Object& camObj = s.createObject("Camera");
      auto* cam = camObj.addComponent<Camera>();
      Object& front = s.createObject("Front");
      front.setPosition({0, 2, -30});
      Object& back = s.createObject("Back");
      back.setPosition({0, 2, 2});
      Object& kit = s.createObject("Kit");
      cameras = kit.addComponent<CameraManager>();
      cameras->mainCamera = cam;
      cameras->frontView = &front;
      cameras->backView = &back;
      camSwitch = kit.addComponent<CameraSwitch>();
      camSwitch->manager = cameras;
      keeper = s.createObject("Keeper").addComponent<KeeperControl>();
      kicker = s.createObject("Kicker").addComponent<Animator>();
      driver = s.createObject("Demo").addComponent<ComputerShotDriver>();
      // Left unset when the optional is empty, which is a case of its own. The lambda reads the
      // member at the time of the call, so the value must stay set while the driver is in use.
      if (userShoots) driver->userShootsHere = [this] { return *userShoots; };
      driver->forcedComputerShot = forced;
      driver->delay = 2;
      // The shooter belongs to the fixture and not to the scene, so its count carries over from
      // one build to the next.
      driver->shooter = &shooter;
      driver->keeperControl = keeper;
      driver->cameraSwitch = camSwitch;
      driver->kicker = kicker;
      // The match's keeper-level switches before the driver's first frame ends.
      keeper->setUserControl();
      // The user shot and the goalkeeper view are the opposite of what the driver should leave
      // behind, so the checks after the first frame can only pass if it has changed them.
      shooter.userShot = true;
      camSwitch->setGoalkeeperMode(true);
    });
  }
  void newTurn() { ShooterBase::EventDidPrepareNewTurn.raise(); }
  // Sixty frames to a second; adding 0.5 rounds to the nearest frame, so 1.4 s becomes 84 frames.
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

  std::optional<bool> userShoots;  // the predicate handed to the driver; none when unset
  CountingShooter shooter;
  CameraManager* cameras = nullptr;
  CameraSwitch* camSwitch = nullptr;
  KeeperControl* keeper = nullptr;
  Animator* kicker = nullptr;
  ComputerShotDriver* driver = nullptr;
};

TEST_F(Driver, AutomaticUnlessTheUserShootsHere) {
  const struct {
    std::optional<bool> userShoots;
    bool automatic;
  } cases[] = {{std::nullopt, true}, {false, true}, {true, false}};
  for (auto c : cases) {
    userShoots = c.userShoots;
    build();
    EXPECT_EQ(driver->automaticShot, c.automatic) << c.userShoots.value_or(-1);
    // Ends this case's scene so that the next pass builds a new driver with its own predicate.
    rt.shutdown();
  }
}

TEST_F(Driver, AfterTheFirstFrameTheComputerHasTheKeeperAndTheFrontView) {
  build();  // the first frame has run, to its end
  EXPECT_TRUE(keeper->computerControlled());
  EXPECT_FALSE(shooter.userShot);
  EXPECT_EQ(cameras->view(), CameraManager::View::Front);
}

TEST_F(Driver, EachNewTurnShootsOnceAfterTheDelayWithTheKick) {
  build();
  newTurn();
  // With a delay of 2, the run-up starts between 1.4 and 1.7 s and the shot falls by 2.1 s. The
  // checks after it, at 3.8 and 4.2 s, bracket the end of the "go" flag about two seconds after
  // the shot.
  seconds(1.4);
  EXPECT_EQ(kicker->currentState(), "idle");
  seconds(0.3);
  EXPECT_EQ(kicker->currentState(), "run");  // the run-up
  EXPECT_EQ(shooter.shots, 0);
  seconds(0.4);
  EXPECT_EQ(shooter.shots, 1);
  EXPECT_TRUE(kicker->getBool("go"));
  seconds(1.7);
  EXPECT_TRUE(kicker->getBool("go"));
  seconds(0.4);
  EXPECT_FALSE(kicker->getBool("go"));
  // No further turn is raised, so no second shot may follow.
  seconds(5);
  EXPECT_EQ(shooter.shots, 1);
}

TEST_F(Driver, ANewTurnCancelsTheShotStillPending) {
  build();
  newTurn();
  seconds(1.5);
  newTurn();
  EXPECT_TRUE(driver->shotPending());
  seconds(1.0);  // 2.5 s after the first turn
  EXPECT_EQ(shooter.shots, 0);
  // Now 3.6 s after the first turn: the second turn came at 1.5 s, so its shot was due at 3.5 s.
  seconds(1.1);
  EXPECT_EQ(shooter.shots, 1);
  EXPECT_FALSE(driver->shotPending());
}

TEST_F(Driver, ShootingLevelsShootOnlyWhenForced) {
  userShoots = true;
  build();
  newTurn();
  // One second longer than the delay, so a shot that was going to come would have come.
  seconds(3);
  EXPECT_EQ(shooter.shots, 0);
  rt.shutdown();
  build(true);
  newTurn();
  seconds(3);
  EXPECT_EQ(shooter.shots, 1);
}

TEST_F(Driver, APausedMatchHoldsTheShot) {
  build();
  newTurn();
  Time::timeScale = 0;
  // Frames still run but scaled time stands still, so even 5 s of them use up none of the delay.
  seconds(5);
  EXPECT_EQ(shooter.shots, 0);
  Time::timeScale = 1;
  // The whole delay of 2 s is still to run once the clock moves again.
  seconds(2.1);
  EXPECT_EQ(shooter.shots, 1);
}

}  // namespace
}  // namespace zd::test
