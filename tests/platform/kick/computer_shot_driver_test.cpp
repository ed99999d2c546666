// The computer-shot driver: which levels it shoots in, its delay, cancelling, the hand-over
// after the first frame.
#include "platform/kick/computer_shot_driver.h"

#include <gtest/gtest.h>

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

struct CountingShooter : ComputerShooterControl {
  int shots = 0;
  void shoot() override { ++shots; }
};

class Driver : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    Time::reset();
    ShooterBase::resetEvents();
  }
  void TearDown() override {
    RuntimeFixture::TearDown();
    ShooterBase::resetEvents();
    Time::reset();
  }
  void build(int level, bool forced = false) {
    store.setInt("levelKey", level);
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
      driver->shootingLevels = {2, 5, 14, 17, 26};
      driver->forcedComputerShot = forced;
      driver->delay = 2;
      driver->shooter = &shooter;
      driver->keeperControl = keeper;
      driver->cameraSwitch = camSwitch;
      driver->kicker = kicker;
      // The match's keeper-level switches before the driver's first frame ends.
      keeper->setUserControl();
      shooter.userShot = true;
      camSwitch->setGoalkeeperMode(true);
    });
  }
  void newTurn() { ShooterBase::EventDidPrepareNewTurn.raise(); }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

  CountingShooter shooter;
  CameraManager* cameras = nullptr;
  CameraSwitch* camSwitch = nullptr;
  KeeperControl* keeper = nullptr;
  Animator* kicker = nullptr;
  ComputerShotDriver* driver = nullptr;
};

TEST_F(Driver, AutomaticEverywhereButTheShootingLevels) {
  const struct {
    int level;
    bool automatic;
  } cases[] = {{2, false},  {5, false}, {8, true},   {11, true}, {14, false},
               {17, false}, {20, true}, {26, false}, {29, true}, {0, true}};
  for (auto c : cases) {
    build(c.level);
    EXPECT_EQ(driver->automaticShot, c.automatic) << c.level;
    rt.shutdown();
  }
}

TEST_F(Driver, AfterTheFirstFrameTheComputerHasTheKeeperAndTheFrontView) {
  build(8);  // the first frame has run, to its end
  EXPECT_TRUE(keeper->computerControlled());
  EXPECT_FALSE(shooter.userShot);
  EXPECT_EQ(cameras->view(), CameraManager::View::Front);
}

TEST_F(Driver, EachNewTurnShootsOnceAfterTheDelayWithTheKick) {
  build(8);
  newTurn();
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
  seconds(5);
  EXPECT_EQ(shooter.shots, 1);
}

TEST_F(Driver, ANewTurnCancelsTheShotStillPending) {
  build(11);
  newTurn();
  seconds(1.5);
  newTurn();
  EXPECT_TRUE(driver->shotPending());
  seconds(1.0);  // 2.5 s after the first turn
  EXPECT_EQ(shooter.shots, 0);
  seconds(1.1);
  EXPECT_EQ(shooter.shots, 1);
  EXPECT_FALSE(driver->shotPending());
}

TEST_F(Driver, ShootingLevelsShootOnlyWhenForced) {
  build(5);
  newTurn();
  seconds(3);
  EXPECT_EQ(shooter.shots, 0);
  rt.shutdown();
  build(5, true);
  newTurn();
  seconds(3);
  EXPECT_EQ(shooter.shots, 1);
}

TEST_F(Driver, APausedMatchHoldsTheShot) {
  build(8);
  newTurn();
  Time::timeScale = 0;
  seconds(5);
  EXPECT_EQ(shooter.shots, 0);
  Time::timeScale = 1;
  seconds(2.1);
  EXPECT_EQ(shooter.shots, 1);
}

}  // namespace
}  // namespace zd::test
