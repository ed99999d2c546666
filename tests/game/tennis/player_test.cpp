/*
 * Checks the user's character: how a kick picks its shot and target, how keys move either the
 * character or the aim point, and how a level changes shots, stick and hit zone. Kicks go straight
 * to the trigger handler without a frame in between, so the resulting velocity is exact. Movement
 * and level tests run through the scripted input and the frame loop, at 60 frames a second.
 */
#include "game/tennis/player.h"

#include <gtest/gtest.h>

#include "court_fixture.h"
#include "game/tennis/shot_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/random.h"
#include "platform/joystick/joystick.h"

namespace zd::test {
namespace {

class PlayerTest : public CourtFixture {
 protected:
  // The player is wired last, once the ball, stick, aim point and targets it points to exist. Its
  // `animator`, `shotManager` and `aimTargetInitialPosition` are left alone here, because the
  // start code has to fill them.
  void build(Scene& s) override {
    CourtFixture::build(s);
    Object& stick = s.createObject("Joystick");
    joystick = stick.addComponent<Joystick>();

    aim = &s.createObject("AimTarget");
    aim->setPosition(kAimStart);
    for (Vec3 p : kTargets) {
      Object& t = s.createObject("Target");
      t.setPosition(p);
      targetObjs.push_back(&t);
    }

    character = &s.createObject("PlayerCharacter");
    character->setPosition(kStart);
    anim = character->addComponent<Animator>();
    anim->states = {
        {"idle", Pose::Idle}, {"forehand", Pose::Forehand}, {"backhand", Pose::Backhand}};
    character->addComponent<AudioSource>();
    zone = character->addComponent<Collider>();
    zone->isTrigger = true;
    zone->size = {1.6f, 2, 1.2f};
    shots = character->addComponent<ShotManager>();
    shots->topSpin = {4, 10};
    shots->flat = {3, 12};
    player = character->addComponent<Player>();
    player->animatorPlayer = anim;
    player->_gM = &gm->tennis;
    player->joystick = joystick;
    player->aimTarget = aim;
    player->targets = targetObjs;
    player->ball = ballObj;
  }

  // The ball arrives at the character's hit zone from `offsetX` to the side.
  void kick(float offsetX = 0.5f) {
    // The height and depth stay fixed and only x varies, since the side of the ball decides the
    // animation.
    ballObj->setPosition(character->position() + Vec3{offsetX, 1, 0.3f});
    player->onTriggerEnter(*ballObj);
  }
  Vec3 expectedVelocity(Vec3 target, const Shot& shot) const {
    // The direction is taken from the character, not from the ball, and the lift is added after
    // scaling. From (0, 0, -20) to the aim point (0, 0, 6) that gives (0, 4, 10) for top spin and
    // (0, 3, 12) for flat.
    return (target - character->position()).normalized() * shot.hitForce + Vec3{0, shot.upForce, 0};
  }

  static constexpr Vec3 kStart{0, 0, -20};
  static constexpr Vec3 kAimStart{0, 0, 6};
  static constexpr Vec3 kTargets[] = {{-4, 0, 9}, {4, 0, 9}, {0, 0, 12}};
  Joystick* joystick = nullptr;
  Object* aim = nullptr;
  std::vector<Object*> targetObjs;
  Object* character = nullptr;
  Animator* anim = nullptr;
  Collider* zone = nullptr;
  ShotManager* shots = nullptr;
  Player* player = nullptr;
};

// Compares axis by axis, so a failure names the axis that is off. It is reported at these lines
// rather than at the caller's.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(PlayerTest, StartTakesTheAnimatorAimPointAndShotSet) {
  EXPECT_EQ(player->animator, anim);
  EXPECT_EQ(player->aimTargetInitialPosition, kAimStart);
  EXPECT_EQ(player->shotManager, shots);
}

TEST_F(PlayerTest, KickAimsAtTheAimPointBelowLevelEight) {
  // 7 is the last level that uses the aim point. The value is stored after the scene has opened,
  // so the kick itself has to read it.
  store.setInt("SavedQuest", 7);
  Random::seed(1);
  bool sawFlat = false, sawTop = false;
  for (int i = 0; i < 40; ++i) {
    // Cleared before each kick, so that the check below proves this kick set it.
    GameManager::Hitter = "";
    kick();
    ASSERT_TRUE(player->currentShot == &shots->flat || player->currentShot == &shots->topSpin);
    (player->currentShot == &shots->flat ? sawFlat : sawTop) = true;
    expectNear(body->velocity(), expectedVelocity(kAimStart, *player->currentShot));
    EXPECT_EQ(GameManager::Hitter, "Player");
  }
  EXPECT_TRUE(sawFlat && sawTop) << "both shots are played";
  EXPECT_TRUE(Log::contains("trigger"));
  EXPECT_EQ(character->getComponent<AudioSource>()->played.size(), 40u);
}

TEST_F(PlayerTest, KickPicksATargetPointFromLevelEight) {
  store.setInt("SavedQuest", 8);
  Random::seed(2);
  int hits[3] = {};
  // With 60 random kicks over three targets, each should come up about 20 times. The fixed seed
  // keeps the outcome the same from run to run.
  for (int i = 0; i < 60; ++i) {
    kick();
    int found = -1;
    for (int t = 0; t < 3; ++t)
      if ((body->velocity() - expectedVelocity(kTargets[t], *player->currentShot)).length() < 1e-4f)
        found = t;
    ASSERT_GE(found, 0) << "the kick goes to one of the target points";
    ++hits[found];
  }
  for (int n : hits) EXPECT_GT(n, 0);
}

TEST_F(PlayerTest, KickPutsTheAimPointBack) {
  aim->setPosition({2.5f, 0, 6});
  kick();
  // The kick has to use the moved aim point first and put it back afterwards; in the other order
  // the ball would fly straight ahead to x = 0.
  expectNear(body->velocity(), expectedVelocity({2.5f, 0, 6}, *player->currentShot));
  EXPECT_EQ(aim->position(), kAimStart);
}

TEST_F(PlayerTest, AnimationFollowsTheSideOfTheBall) {
  const struct {
    float offsetX;
    const char* state;
  } cases[] = {{0.6f, "forehand"}, {0.0f, "forehand"}, {-0.6f, "backhand"}};
  for (auto& c : cases) {
    kick(c.offsetX);
    EXPECT_EQ(anim->currentState(), c.state) << "ball offset " << c.offsetX;
  }
}

TEST_F(PlayerTest, NoKickWhileTheBallWaitsForItsReset) {
  ball->isGoingToReset = true;
  GameManager::Hitter = "Bot";
  body->setVelocity({0, -1, 5});
  kick();
  EXPECT_EQ(GameManager::Hitter, "Bot");
  EXPECT_EQ(body->velocity(), Vec3(0, -1, 5));
  EXPECT_FALSE(Log::contains("trigger"));
}

TEST_F(PlayerTest, OnlyTheBallIsKicked) {
  Object& other = rt.scenes().activeScene()->createObject("Leaf");
  GameManager::Hitter = "Bot";
  player->onTriggerEnter(other);
  EXPECT_EQ(GameManager::Hitter, "Bot");
  // The shot stays null until the first real kick, so code that reads it earlier has to allow for
  // that.
  EXPECT_EQ(player->currentShot, nullptr);
}

TEST_F(PlayerTest, HalfCourtLineIsCheckedBeforeTheMove) {
  const struct {
    float z, after;
  } cases[] = {{-13.4f, -13.5f}, {-13.5f, -13.5f}, {-18, -18}, {-2, -13.5f}};
  for (auto& c : cases) {
    character->setPosition({1.5f, 0, c.z});
    frames(1);
    EXPECT_FLOAT_EQ(character->position().z, c.after) << "from z = " << c.z;
    EXPECT_FLOAT_EQ(character->position().x, 1.5f);
  }
  // A step over the line stands for one frame and is undone at the start of the next.
  character->setPosition({0, 0, -13.5f});
  // One frame at speed 3 moves 3 / 60 = 0.05, which takes it to about -13.45.
  input.setAxes(0, 1);
  frames(1);
  EXPECT_GT(character->position().z, -13.5f);
  input.setAxes(0, 0);
  frames(1);
  EXPECT_FLOAT_EQ(character->position().z, -13.5f);
}

TEST_F(PlayerTest, AxesMoveTheCharacterAtItsOwnSpeed) {
  input.setAxes(1, -1);
  frames(60);
  // Each axis moves at the full speed of 3, so a diagonal is not shortened: one second covers 3 in
  // x and 3 in z.
  expectNear(character->position(), kStart + Vec3{3, 0, -3}, 1e-3f);
  EXPECT_EQ(aim->position(), kAimStart);
}

TEST_F(PlayerTest, AimKeysHoldTheCharacterAndMoveTheAimPoint) {
  input.holdKey(Key::F, true);
  // Both axes are pushed to show that the aim point takes only the sideways one and keeps its z.
  input.setAxes(-1, 1);
  frames(30);
  EXPECT_TRUE(player->hitting);
  EXPECT_EQ(character->position(), kStart);
  expectNear(aim->position(), kAimStart + Vec3{-3, 0, 0}, 1e-3f);  // 2 x speed for 0.5 s
  input.holdKey(Key::F, false);
  frames(1);
  EXPECT_FALSE(player->hitting);
  // The axes are still pushed, so the character walks again in the very frame the key is let go.
  EXPECT_NE(character->position(), kStart);
}

// E is handled after F: in a frame where both change, E decides.
TEST_F(PlayerTest, AimKeysInTheSameFrame) {
  // E is held for a frame first, so that there is a release to handle in the next one.
  input.holdKey(Key::E, true);
  frames(1);
  input.holdKey(Key::E, false);
  input.holdKey(Key::F, true);
  frames(1);
  EXPECT_FALSE(player->hitting) << "F down, E up";

  input.holdKey(Key::F, false);
  input.holdKey(Key::E, true);
  frames(1);
  EXPECT_TRUE(player->hitting) << "F up, E down";
}

struct LevelRow {
  int level;
  float topUp, topHit, flatUp, flatHit, stickSpeed, zoneX;
};

TEST_F(PlayerTest, LevelTaskAppliesItsRowAfterTwoSeconds) {
  const LevelRow rows[] = {{0, 6, 15, 5, 16, 6, 1.3f},
                           {1, 7, 15, 5, 19, 7, 1.15f},
                           {2, 7, 19, 5, 21, 8, 1.0f},
                           {7, 6, 15, 5, 16, 6, 1.3f},
                           {-1, 6, 15, 5, 16, 6, 1.3f}};
  for (const LevelRow& r : rows) {
    SCOPED_TRACE("level " + std::to_string(r.level));
    // The previous row's values would still be in place here, so everything the task changes is
    // reset first.
    shots->topSpin = {4, 10};
    shots->flat = {3, 12};
    joystick->setSpeed(5);
    zone->size = {1.6f, 2, 1.2f};
    player->startTask(player->SettingPlayerLevel(static_cast<PlayerLevel>(r.level)));
    frames(118);
    EXPECT_FLOAT_EQ(shots->flat.hitForce, 12) << "unchanged before 2 s";
    EXPECT_FLOAT_EQ(joystick->horizontal.speed, 5);
    frames(3);
    EXPECT_FLOAT_EQ(shots->topSpin.upForce, r.topUp);
    EXPECT_FLOAT_EQ(shots->topSpin.hitForce, r.topHit);
    EXPECT_FLOAT_EQ(shots->flat.upForce, r.flatUp);
    EXPECT_FLOAT_EQ(shots->flat.hitForce, r.flatHit);
    EXPECT_FLOAT_EQ(joystick->horizontal.speed, r.stickSpeed);
    EXPECT_FLOAT_EQ(joystick->vertical.speed, r.stickSpeed);
    // A higher level narrows the zone in x, from 1.3 at level 0 to 1.0 at level 2, while height
    // and depth stay.
    EXPECT_FLOAT_EQ(zone->size.x, r.zoneX);
    EXPECT_FLOAT_EQ(zone->size.y, 2);
    EXPECT_FLOAT_EQ(zone->size.z, 1.2f);
    EXPECT_FLOAT_EQ(player->speed, 3) << "the keyboard speed stays";
  }
}

}  // namespace
}  // namespace zd::test
