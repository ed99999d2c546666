/*
 * Checks the computer opponent by what it leaves on the ball, the animator and the shot set. The
 * fixture builds the court, then the bot, whose start code has run before a test body begins.
 * Movement and level tests step frames, while kick tests call the trigger handler directly, so the
 * ball's velocity is read before a physics step can alter it.
 */
#include "game/tennis/bot.h"

#include <gtest/gtest.h>

#include "court_fixture.h"
#include "game/tennis/shot_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/random.h"

namespace zd::test {
namespace {

class BotTest : public CourtFixture {
 protected:
  // The base build has to come first, because it creates the `ballObj` and `gm` that the bot is
  // wired to below.
  void build(Scene& s) override {
    CourtFixture::build(s);
    for (Vec3 p : kTargets) {
      Object& t = s.createObject("BotTarget");
      t.setPosition(p);
      targetObjs.push_back(&t);
    }
    character = &s.createObject("BotCharacter");
    character->setPosition(kStart);
    anim = character->addComponent<Animator>();
    anim->states = {
        {"idle", Pose::Idle}, {"forehand", Pose::Forehand}, {"backhand", Pose::Backhand}};
    character->addComponent<AudioSource>();
    auto* zone = character->addComponent<Collider>();
    zone->isTrigger = true;
    shots = character->addComponent<ShotManager>();
    // The order is upForce, then hitForce. Both pairs differ from the values of every level row
    // below, so an applied level shows.
    shots->topSpin = {4, 10};
    shots->flat = {3, 12};
    bot = character->addComponent<Bot>();
    bot->_gM = &gm->tennis;
    bot->animator = anim;
    bot->ball = ballObj;
    bot->targets = targetObjs;
  }
  void kick(float offsetX = 0.5f) {
    ballObj->setPosition(character->position() + Vec3{offsetX, 1, -0.3f});
    bot->onTriggerEnter(*ballObj);
  }

  static constexpr Vec3 kStart{0, 0, 8};
  // The ball is held in place off to the side, so the bot walks for the whole test.
  static constexpr Vec3 kFarBall{-30, 1, 0};
  static constexpr Vec3 kTargets[] = {{-3, 0, -20}, {3, 0, -20}};
  std::vector<Object*> targetObjs;
  Object* character = nullptr;
  Animator* anim = nullptr;
  ShotManager* shots = nullptr;
  Bot* bot = nullptr;
};

TEST_F(BotTest, StartTakesItsPositionAndShotSet) {
  EXPECT_EQ(bot->targetPosition, kStart);
  EXPECT_EQ(bot->shotManager, shots);
}

TEST_F(BotTest, MovesAlongItsBaseLineAtItsLevelSpeed) {
  body->setKinematic(true);
  const struct {
    int level;
    float speed;
  } rows[] = {{0, 1.5f}, {1, 2.2f}, {2, 3.0f}, {3, 3.3f}, {9, 1.5f}};
  for (auto& r : rows) {
    SCOPED_TRACE("level " + std::to_string(r.level));
    bot->startTask(bot->SettingBotAILevel(static_cast<AILevel>(r.level)));
    // 121 frames are just over 2 s, enough for the level task to finish its wait. The bot may walk
    // meanwhile, so it is put back before the measured second.
    frames(121);
    ASSERT_FLOAT_EQ(bot->speed, r.speed);
    character->setPosition(kStart);
    ballObj->setPosition(kFarBall);
    frames(60);
    // At level 1, 60 steps of 2.2 / 60 take it from x = 0 to -2.2, still far from the ball at -30.
    EXPECT_NEAR(character->position().x, -r.speed, 1e-3f) << "one second at full speed";
    EXPECT_FLOAT_EQ(character->position().z, kStart.z);
    EXPECT_FLOAT_EQ(anim->getFloat("Horizontal"), character->position().x);
    EXPECT_FLOAT_EQ(anim->getFloat("Vertical"), character->position().z);
  }
}

TEST_F(BotTest, StopsOnTheBallsLineAndGoesBackToItsBaseLine) {
  body->setKinematic(true);
  ballObj->setPosition({0.3f, 1, 0});
  frames(2);  // at the scene's speed of 40 it gets there at once
  // One full step is 40 / 60, about 0.67, which is more than the 0.3 to go, so the step has to end
  // at the ball's x.
  EXPECT_FLOAT_EQ(character->position().x, 0.3f);
  frames(10);
  EXPECT_FLOAT_EQ(character->position().x, 0.3f) << "it stands still, never overshooting";

  character->setPosition({0.3f, 0, 11});  // pushed off its line
  frames(30);
  EXPECT_FLOAT_EQ(character->position().z, kStart.z);
}

TEST_F(BotTest, KickGoesToARandomTargetWithARandomShot) {
  Random::seed(3);
  int seen[2][2] = {};  // [shot][target]
  for (int i = 0; i < 80; ++i) {
    // Put back before each kick, or the check below would pass on the value left by the previous
    // one.
    GameManager::Hitter = "Player";
    kick();
    EXPECT_EQ(GameManager::Hitter, "Bot");
    bool matched = false;
    for (int s = 0; s < 2; ++s)
      for (int t = 0; t < 2; ++t) {
        const Shot& shot = s ? shots->flat : shots->topSpin;
        // From (0, 0, 8) to target 0 the direction is (-3, 0, -28) / 28.16, so a top spin kick
        // gives about (-1.07, 4, -9.94).
        Vec3 want = (kTargets[t] - character->position()).normalized() * shot.hitForce +
                    Vec3{0, shot.upForce, 0};
        if ((body->velocity() - want).length() < 1e-4f) {
          ++seen[s][t];
          matched = true;
        }
      }
    ASSERT_TRUE(matched);
  }
  for (auto& row : seen)
    for (int n : row) EXPECT_GT(n, 0);
  EXPECT_EQ(character->getComponent<AudioSource>()->played.size(), 80u);
  EXPECT_FALSE(Log::contains("trigger")) << "the opponent writes no log line";
}

TEST_F(BotTest, NoKickWhileTheBallWaitsForItsReset) {
  ball->isGoingToReset = true;
  body->setVelocity({0, 0, -4});
  kick();
  EXPECT_EQ(GameManager::Hitter, "Player");
  EXPECT_EQ(body->velocity(), Vec3(0, 0, -4));
}

TEST_F(BotTest, OnlyTheBallIsKicked) {
  Object& other = rt.scenes().activeScene()->createObject("Leaf");
  bot->onTriggerEnter(other);
  EXPECT_EQ(GameManager::Hitter, "Player");
}

TEST_F(BotTest, AnimationFollowsTheSideOfTheBall) {
  // An offset of exactly 0 counts as the forehand side.
  kick(0);
  EXPECT_EQ(anim->currentState(), "forehand");
  kick(-0.2f);
  EXPECT_EQ(anim->currentState(), "backhand");
}

TEST_F(BotTest, LevelTaskAppliesItsRowAfterTwoSeconds) {
  const struct {
    int level;
    float topUp, topHit, flatUp, flatHit;
  } rows[] = {{0, 6, 15, 5, 16},
              {1, 6.5f, 16, 6, 17},
              {2, 7, 17, 7, 19},
              {3, 6, 19, 6, 20},
              {4, 6, 15, 5, 16}};
  for (auto& r : rows) {
    SCOPED_TRACE("level " + std::to_string(r.level));
    shots->topSpin = {4, 10};
    shots->flat = {3, 12};
    bot->speed = 40;
    bot->startTask(bot->SettingBotAILevel(static_cast<AILevel>(r.level)));
    // 118 frames end at about 1.97 s and three more at about 2.02 s, so the change has to fall
    // between them.
    frames(118);
    EXPECT_FLOAT_EQ(bot->speed, 40);
    EXPECT_FLOAT_EQ(shots->topSpin.hitForce, 10);
    frames(3);
    EXPECT_FLOAT_EQ(shots->topSpin.upForce, r.topUp);
    EXPECT_FLOAT_EQ(shots->topSpin.hitForce, r.topHit);
    EXPECT_FLOAT_EQ(shots->flat.upForce, r.flatUp);
    EXPECT_FLOAT_EQ(shots->flat.hitForce, r.flatHit);
  }
}

}  // namespace
}  // namespace zd::test
