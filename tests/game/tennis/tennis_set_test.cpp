// The foot-tennis set in the real match scene: what the match controller is given, and the
// court geometry doing what the rules need of it (contacts reach the right tags).
#include "content/tennis_set.h"

#include <cmath>
#include <functional>

#include "game/progress/player_data.h"
#include "game/tennis/ball.h"
#include "game/tennis/bot.h"
#include "game/tennis/player.h"
#include "platform/audio/audio.h"
#include "platform/joystick/joystick.h"
#include "platform/physics/physics.h"
#include "platform/render/crowd.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"
#include "tennis_scene_fixture.h"

namespace zd::test {
namespace {

// Opens the real match scene and checks first what it holds, then how played balls are scored.
// Layout checks read the scene soon after it loads. Tests of the rules call openAndStart, put the
// ball in flight with launch, and let untilPoint run frames until the score moves, after which
// they read the score, the lit walls, the sounds and the log. openAndStart has to come before
// launch, as it sets the ballObj and body that launch writes to. The arena tests at the end take
// the same path and read the crowd.
class TennisSetTest : public TennisScene {
 protected:
  // Past the start popup, with the level tasks done.
  void openAndStart(int level) {
    openLevel(level);
    ASSERT_TRUE(Ui::press("StartButton"));
    seconds(2.2);
    // Looked up anew on each call, since some tests open a level twice and must hold the ball of
    // the scene just opened.
    ballObj = find("TennisBall");
    ASSERT_NE(ballObj, nullptr);
    body = ballObj->getComponent<Rigidbody>();
  }
  void launch(const char* hitter, Vec3 from, Vec3 velocity) {
    // Scoring depends on who kicked last, so the kicker is set along with a new place and speed;
    // whatever the ball was doing before is overwritten.
    GameManager::Hitter = hitter;
    ballObj->setPosition(from);
    body->setVelocity(velocity);
  }
  // Frames until a point is booked (at most `maxSeconds`).
  bool untilPoint(double maxSeconds) {
    // The sum of both scores must leave zero, so this waits for the first point of a match and is
    // true at once if one is already booked. A limit of 3 seconds gives 180 frames.
    return rt.runUntil([this] { return gm->tennis.playerScore + gm->tennis.botScore > 0; },
                       static_cast<int>(maxSeconds * 60), kDt);
  }
  Color colourOf(const char* name) {
    return find(name)->getComponent<MeshRenderer>()->material->color;
  }

  Object* ballObj = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(TennisSetTest, TheMatchControllerGetsTheWholeSet) {
  openLevel(0);
  ASSERT_EQ(gm->tennis.TennisGameObjs.size(), 1u);
  EXPECT_TRUE(gm->tennis.TennisGameObjs[0]->activeSelf());
  ASSERT_EQ(gm->tennis.Players.size(), 2u);
  ASSERT_EQ(gm->tennis.Bots.size(), 2u);
  EXPECT_TRUE(gm->tennis.Players[0]->activeSelf());
  EXPECT_FALSE(gm->tennis.Players[1]->activeSelf());
  EXPECT_TRUE(gm->tennis.Bots[0]->activeSelf());
  EXPECT_FALSE(gm->tennis.Bots[1]->activeSelf());
  EXPECT_EQ(gm->tennis.ball, find("TennisBall")->getComponent<Ball>());
  ASSERT_NE(gm->joystick, nullptr);
  EXPECT_NE(gm->joystick->getComponent<Joystick>(), nullptr);
  EXPECT_EQ(gm->tennis.Players[0]->getComponent<Player>()->joystick,
            gm->joystick->getComponent<Joystick>());

  for (int side = 0; side < 2; ++side) {
    const auto& records = side == 0 ? gm->playerData : gm->enemyData;
    ASSERT_EQ(records.size(), 2u);
    for (int type = 0; type < 2; ++type) {
      const PlayerData* d = records[static_cast<std::size_t>(type)];
      EXPECT_EQ(d->side, side);
      EXPECT_EQ(d->type, type);
      ASSERT_NE(d->material, nullptr);
      EXPECT_GE(d->texture2Ds.size(), 3u) << "the ladder opens skins 1 and 2";
      for (Texture* t : d->texture2Ds) {
        t->drawPending();  // put off until first drawn
        EXPECT_GT(t->width, 0);
      }
    }
    // The elements are pointers, so this asks for the very same record objects and not just equal
    // values.
    EXPECT_EQ(records, content::tennisRecords(side)) << "the selection screen's records";
  }
}

TEST_F(TennisSetTest, TheSetStaysOffInFootball) {
  store.setInt("Mode", 0);
  store.setInt("levelKey", 2);
  rt.scenes().loadScene("MainScene");
  frames(2);
  Object* set = find("TennisSet");
  ASSERT_NE(set, nullptr);
  EXPECT_FALSE(set->activeInHierarchy());
}

TEST_F(TennisSetTest, EveryTagOfTheRulesIsOnTheCourtHiddenAtFirst) {
  openLevel(0);
  Scene& s = *rt.scenes().activeScene();
  EXPECT_FALSE(s.findAllWithTag("court").empty());
  for (const char* tag : {"Wall", "PlayerWall", "OpponentWall", "oppside", "playerside"}) {
    auto pieces = s.findAllWithTag(tag);
    EXPECT_FALSE(pieces.empty()) << tag;
    for (Object* o : pieces) {
      EXPECT_FALSE(o->meshVisible) << o->name;
      // A hidden piece still needs its renderer, because a booked point makes the wall that was
      // hit visible and colours it.
      EXPECT_NE(o->getComponent<MeshRenderer>(), nullptr) << o->name;
    }
  }
}

TEST_F(TennisSetTest, EachSideStandsOnItsHalf) {
  openLevel(0);
  const float net = find("TennisNetPlayerSide")->position().z;
  for (Object* p : gm->tennis.Players) EXPECT_LE(p->position().z, Player::kHalfCourtZ);
  for (Object* b : gm->tennis.Bots) EXPECT_GT(b->position().z, net);
  EXPECT_LT(net, find("TennisNetOppSide")->position().z) << "each face looks at its own side";
}

TEST_F(TennisSetTest, LevelRowsReachTheCharacters) {
  // Two levels far apart, so a value stuck at one row is caught: from level 0 to 12 the bot goes
  // from 1.5 to 3.3, the stick from 6 to 8, and the hit zone narrows from 1.3 to 1.0.
  const struct {
    int level;
    float botSpeed, stickSpeed, zoneWidth;
  } rows[] = {{0, 1.5f, 6, 1.3f}, {12, 3.3f, 8, 1.0f}};
  for (auto& r : rows) {
    SCOPED_TRACE("level " + std::to_string(r.level));
    openAndStart(r.level);
    EXPECT_FLOAT_EQ(gm->tennis.Bots[0]->getComponent<Bot>()->speed, r.botSpeed);
    Player* user = gm->tennis.Players[0]->getComponent<Player>();
    EXPECT_FLOAT_EQ(user->joystick->horizontal.speed, r.stickSpeed);
    EXPECT_FLOAT_EQ(user->hitZone()->size.x, r.zoneWidth);
  }
}

// A user who stands still still plays: each serve drops into the hit zone and goes back over
// the net, wherever the character stands.
TEST_F(TennisSetTest, TheServeDropsIntoTheReachOfAStandingUser) {
  const float xs[] = {0, -5.5f};
  for (float x : xs) {
    SCOPED_TRACE("user at x = " + std::to_string(x));
    openAndStart(0);
    Object* user = gm->tennis.Players[0];
    // The user is moved before the reset because the serve point follows the character; the other
    // way round the ball would drop where the user stood before.
    user->setPosition({x, 0, -22});
    gm->tennis.ResetBall();
    Log::startCapture();
    seconds(1.5);
    // One contact within 1.5 seconds, credited to the user, and a second later the ball must be
    // past the far face of the net.
    EXPECT_EQ(linesWith("trigger"), 1);
    EXPECT_EQ(GameManager::Hitter, "Player");
    seconds(1);
    EXPECT_GT(ballObj->position().z, find("TennisNetOppSide")->position().z);
    EXPECT_EQ(linesWith("Dead ball"), 0);
  }
}

TEST_F(TennisSetTest, StandingStillOnLevelZeroPlaysPoints) {
  openLevel(0);
  ASSERT_TRUE(Ui::press("StartButton"));
  seconds(60);
  EXPECT_GE(linesWith("trigger"), 3);
  EXPECT_GE(gm->tennis.playerScore + gm->tennis.botScore, 2);
  EXPECT_EQ(linesWith("Dead ball"), 0);
}

// A ball past the user lights up the user's boundary red: the opponent's point.
TEST_F(TennisSetTest, ABallPastTheUserIsTheOpponentsPoint) {
  openAndStart(0);
  launch("Bot", {5, 1.2f, -5}, {0, 1, -16});
  ASSERT_TRUE(untilPoint(3));
  EXPECT_EQ(gm->tennis.botScore, 1);
  EXPECT_EQ(gm->tennis.playerScore, 0);
  EXPECT_EQ(colourOf("TennisPlayerWall"), Color::red());
  EXPECT_EQ(gm->sounds[0]->played.size(), 1u);
  EXPECT_TRUE(find("TennisPlayerWall")->meshVisible);
  seconds(1.1);
  EXPECT_FALSE(find("TennisPlayerWall")->meshVisible);
  const Vec3 serve = gm->tennis.ball->servePoint();
  EXPECT_NEAR(ballObj->position().z, serve.z, 1.5f) << "back at the serve";
  EXPECT_NEAR(serve.z, gm->tennis.Players[0]->position().z, 1.0f) << "over the user";
}

TEST_F(TennisSetTest, ABallPastTheOpponentIsTheUsersPoint) {
  openAndStart(0);
  launch("Player", {-6.5f, 1.2f, 0}, {-1.5f, 1, 16});  // wide, into the far side wall
  ASSERT_TRUE(untilPoint(3));
  EXPECT_EQ(gm->tennis.playerScore, 1);
  EXPECT_EQ(colourOf("TennisOpponentWallLeft"), Color::green());
}

TEST_F(TennisSetTest, AKickIntoTheNetIsTheOtherSidesPoint) {
  openAndStart(0);
  // Low and with no upward speed, so the ball runs into the net instead of clearing it. The point
  // goes against the last kicker.
  launch("Player", {5, 0.5f, -8}, {0, 0, 14});
  ASSERT_TRUE(untilPoint(2));
  EXPECT_EQ(gm->tennis.botScore, 1);
  EXPECT_EQ(linesWith("Touched the net"), 1);
  EXPECT_TRUE(find("TennisNetPlayerSide")->meshVisible);
}

TEST_F(TennisSetTest, AHighBallOverEveryoneIsAWinnerForItsKicker) {
  openAndStart(0);
  // Height 7 and still rising: the ball gets to the wall behind the user out of reach, so the
  // point goes to the kicker.
  launch("Bot", {-5, 7, -20}, {0, 1, -12});
  ASSERT_TRUE(untilPoint(2));
  EXPECT_EQ(gm->tennis.botScore, 1);
  EXPECT_EQ(linesWith("Touched the wall"), 1);
}

}  // namespace
}  // namespace zd::test

namespace zd::test {
namespace {

void eachInTree(Object* o, const std::function<void(Object&)>& f) {
  // Parent first, then each child's subtree, so the root's own components are visited as well.
  f(*o);
  for (Object* c : o->children()) eachInTree(c, f);
}

// The arena is scenery: nothing of it has a collider, and everything it draws is under the
// court's floor or outside the walls that keep the ball in.
TEST_F(TennisSetTest, TheArenaStandsOutsideThePlayAndCheersTheUsersPoints) {
  openAndStart(0);
  Object* arena = find("TennisArena");
  ASSERT_NE(arena, nullptr);
  ASSERT_TRUE(arena->activeInHierarchy());
  const float wallX = find("TennisPlayerWallLeft")->position().x;
  const float backZ = find("TennisPlayerWall")->position().z;
  const float frontZ = find("TennisOpponentWall")->position().z;
  int drawn = 0;
  eachInTree(arena, [&](Object& o) {
    EXPECT_EQ(o.getComponent<Collider>(), nullptr) << o.name;
    auto* mr = o.getComponent<MeshRenderer>();
    if (!mr) return;
    ++drawn;
    Vec3 p = o.position();
    // A Plane counts as flat whatever its size. For a box centred at y = -1 with height 2 the top
    // is at 0, which still counts as under the floor.
    float halfHeight = mr->mesh == MeshKind::Plane ? 0 : mr->size.y * 0.5f;
    bool underFloor = p.y + halfHeight <= 0;
    bool outside = std::fabs(p.x) > std::fabs(wallX) + 1 || p.z < backZ - 1 || p.z > frontZ + 1;
    EXPECT_TRUE(underFloor || outside) << o.name << " at " << p.x << "," << p.y << "," << p.z;
  });
  // Guards the loop itself: an arena with few or no meshes would pass the checks above without
  // testing anything.
  EXPECT_GT(drawn, 20);

  Crowd* crowd = arena->getComponent<Crowd>();
  ASSERT_NE(crowd, nullptr);
  EXPECT_EQ(crowd->blocks.size(), 4u);
  EXPECT_FALSE(crowd->laidOut()) << "no renderer asked for the seats";
  EXPECT_EQ(crowd->excitement, 0);
  launch("Player", {-6.5f, 1.2f, 0}, {-1.5f, 1, 16});
  ASSERT_TRUE(untilPoint(3));
  ASSERT_EQ(gm->tennis.playerScore, 1);
  seconds(0.5);
  // The cheer stands at 1 half a second after the point and is back to 0 five seconds later.
  EXPECT_EQ(crowd->excitement, 1);
  seconds(5);
  EXPECT_EQ(crowd->excitement, 0);
}

TEST_F(TennisSetTest, TheOpponentsPointIsNotCheered) {
  openAndStart(0);
  Crowd* crowd = find("TennisArena")->getComponent<Crowd>();
  launch("Bot", {5, 1.2f, -5}, {0, 1, -16});
  ASSERT_TRUE(untilPoint(3));
  ASSERT_EQ(gm->tennis.botScore, 1);
  // Read after each frame for a second, so a short burst that fades again is caught too.
  for (int i = 0; i < 60; ++i) {
    seconds(1.0 / 60);
    EXPECT_EQ(crowd->excitement, 0);
  }
}

}  // namespace
}  // namespace zd::test
