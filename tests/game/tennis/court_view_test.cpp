// What the foot-tennis screen shows a newcomer: the whole half in view around the stick, the
// landing marker where the ball really comes down, the reach cue, the kick flash.
#include <algorithm>
#include <cmath>

#include "game/tennis/ball.h"
#include "game/tennis/flight.h"
#include "game/tennis/kick_flash.h"
#include "game/tennis/landing_marker.h"
#include "game/tennis/player.h"
#include "game/tennis/reach_cue.h"
#include "platform/joystick/joystick.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"
#include "tennis_scene_fixture.h"

namespace zd::test {
namespace {

class CourtViewTest : public TennisScene {
 protected:
  void openAndStart(int level = 0) {
    openLevel(level);
    ASSERT_TRUE(Ui::press("StartButton"));
    seconds(2.2);
    ballObj = find("TennisBall");
    body = ballObj->getComponent<Rigidbody>();
    user = gm->tennis.Players[0];
    marker = find("TennisLandingMarker")->getComponent<LandingMarker>();
  }
  // A ball kicked by the opponent, nowhere near the user.
  void launch(Vec3 from, Vec3 velocity) {
    GameManager::Hitter = "Bot";
    ballObj->setPosition(from);
    body->setVelocity(velocity);
  }
  // On screen and clear of the stick's base.
  bool inView(Vec3 world) const {
    Vec3 sp = Camera::main()->worldToScreenPoint(world);
    if (sp.z <= 0 || sp.x < 0 || sp.y < 0 || sp.x > Screen::width || sp.y > Screen::height)
      return false;
    PixelRect stick = gm->joystick->getComponent<Joystick>()->base->screenRect();
    return !stick.contains(sp.x, static_cast<float>(Screen::height) - sp.y);
  }

  Object* ballObj = nullptr;
  Rigidbody* body = nullptr;
  Object* user = nullptr;
  LandingMarker* marker = nullptr;
};

// Wherever the user stands on its half, the character and the lines beside it are on screen,
// none of them under the stick.
TEST_F(CourtViewTest, TheUserAndTheLinesBesideItStayInView) {
  openAndStart();
  const float back = find("TennisBaseline")->position().z;
  const float side = find("TennisSidelineR")->position().x;
  for (float z : {Player::kHalfCourtZ, -19.0f, -23.0f, back + 0.4f}) {
    SCOPED_TRACE("user at z = " + std::to_string(z));
    user->setPosition({0, 0, z});
    seconds(2);
    EXPECT_TRUE(inView(user->position()));
    for (float x : {-side, side}) EXPECT_TRUE(inView({x, 0, z})) << "the sideline at x = " << x;
  }
}

// A ball that gets past the user, wide or deep, is on screen every frame until its point.
TEST_F(CourtViewTest, ABallPastTheUserIsSeenUntilItsPoint) {
  const struct {
    Vec3 from, velocity;
  } flights[] = {
      {{-5, 1, -8}, {-1.5f, 2, -14}}, {{0, 1, -8}, {0, 2, -16}}, {{5, 1, -8}, {1, 3, -12}}};
  for (auto& f : flights) {
    openAndStart();
    user->setPosition({f.from.x < 0 ? 4.0f : -4.0f, 0, -16});  // not in the way
    launch(f.from, f.velocity);
    int hidden = 0, frames = 0;
    while (gm->tennis.botScore == 0 && frames++ < 240) {
      rt.frame(kDt);
      if (!inView(ballObj->position()) &&
          !inView({ballObj->position().x, 0, ballObj->position().z}))
        ++hidden;
    }
    EXPECT_EQ(gm->tennis.botScore, 1);
    EXPECT_EQ(hidden, 0) << "frames with the ball off screen or under the stick";
  }
}

// Both ways of walking reach the back wall and stop at the court's edges; the half-court line
// still holds.
TEST_F(CourtViewTest, KeysAndStickReachTheWholeHalfAndNoFurther) {
  const struct {
    const char* how;
    bool stick;
    float h, v;
  } cases[] = {{"keys back left", false, -1, -1},
               {"keys forward right", false, 1, 1},
               {"stick back left", true, -1, -1},
               {"stick forward right", true, 1, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.how);
    openAndStart();
    Joystick* stick = gm->joystick->getComponent<Joystick>();
    if (c.stick) {
      const Vec2 rest = stick->restPoint();
      input.press(rest);
      frames(1);
      input.pointerTo(rest + Vec2{c.h, c.v} * stick->radius());
    } else {
      input.setAxes(c.h, c.v);
    }
    seconds(8);
    input.release();
    input.setAxes(0, 0);
    frames(2);
    const Vec3 p = user->position();
    const float side = find("TennisPlayerWallRight")->position().x - 0.25f;
    const float back = find("TennisPlayerWall")->position().z + 0.25f;
    EXPECT_LT(std::fabs(p.x), side - 0.2f) << "off the side wall";
    EXPECT_GT(std::fabs(p.x), side - 1.0f) << "near it";
    if (c.v < 0) {
      EXPECT_GT(p.z, back + 0.2f);
      EXPECT_LT(p.z, back + 1.0f) << "at the back of the half";
    } else {
      EXPECT_LE(p.z, Player::kHalfCourtZ + 0.3f);
    }
  }
}

// The marker shows where the flight will meet the floor, before it does.
TEST_F(CourtViewTest, TheMarkerShowsWhereTheBallComesDown) {
  const struct {
    Vec3 from, velocity;
  } flights[] = {{{0, 1.5f, 10}, {-2, 5, -15}},
                 {{4, 1, 8}, {-3, 7, -17}},
                 {{-3, 2, 9}, {1, 3, -20}},
                 {{0, 1.5f, 10}, {0, 6, -20}}};
  for (auto& f : flights) {
    openAndStart();
    user->setPosition({6, 0, -26});  // out of the way
    launch(f.from, f.velocity);
    frames(2);
    ASSERT_TRUE(marker->shown());
    const Vec3 said = marker->point();
    ASSERT_TRUE(rt.runUntil([&] { return body->velocity().y > 0 && ballObj->position().y < 1; },
                            180, kDt))
        << "bounced";
    EXPECT_NEAR(ballObj->position().x, said.x, 0.4f);
    EXPECT_NEAR(ballObj->position().z, said.z, 0.4f);
  }
}

// A ball that would come down beyond the back wall is shown where it leaves the half, along
// its track on the floor, while it is low enough there to be kicked.
TEST_F(CourtViewTest, ALongBallIsShownWhereItLeavesTheHalf) {
  const struct {
    Vec3 from, v;
    bool shown;
  } balls[] = {{{-2, 1.5f, 0}, {1, 5, -24}, true},    // about a metre up at the back wall
               {{-2, 2, 0}, {1, 9, -20}, false}};     // five metres up: over everyone
  for (auto& b : balls) {
    openAndStart();
    user->setPosition({6, 0, -15});
    launch(b.from, b.v);
    frames(1);
    ASSERT_EQ(marker->shown(), b.shown);
    if (!b.shown) continue;
    const float back = find("TennisPlayerWall")->position().z + 0.25f;
    EXPECT_NEAR(marker->point().z, back, 0.05f);
    const Vec3 now = ballObj->position(), vel = body->velocity();
    EXPECT_NEAR(marker->point().x, now.x + vel.x * (back - now.z) / vel.z, 0.05f);
  }
}

// The marker turns to its in-reach colour when the user stands where the ball comes down, and
// the footprint under the user lights up as the ball gets near.
TEST_F(CourtViewTest, ReachCuesSayWhenTheBallWillBeKicked) {
  openAndStart();
  ReachCue* cue = user->getComponentInChildren<ReachCue>();
  ASSERT_NE(cue, nullptr);
  launch({0, 1.5f, 10}, {0, 6, -20});  // comes down behind the half-court line
  frames(1);
  ASSERT_TRUE(marker->shown());
  const Vec3 land = marker->point();
  user->setPosition({land.x + 3, 0, land.z});
  frames(1);
  EXPECT_FALSE(marker->reachable());
  EXPECT_FALSE(cue->lit());
  // Standing on the point, the zone in front of the feet covers it.
  user->setPosition({land.x, 0, land.z - 0.4f});
  frames(1);
  EXPECT_TRUE(marker->reachable());
  EXPECT_TRUE(cue->lit());
  EXPECT_NE(marker->object().getComponent<MeshRenderer>()->material->color, marker->away);
}

TEST_F(CourtViewTest, AKickFlashesBrieflyAtTheBall) {
  openAndStart();
  KickFlash* flash = find("TennisKickFlash")->getComponent<KickFlash>();
  EXPECT_FALSE(flash->object().meshVisible);
  gm->tennis.ResetBall();  // served into the user's zone
  ASSERT_TRUE(rt.runUntil([&] { return flash->showing(); }, 120, kDt));
  EXPECT_TRUE(flash->object().meshVisible);
  EXPECT_LT((flash->object().position() - ballObj->position()).length(), 1.0f);
  seconds(0.4);
  EXPECT_FALSE(flash->object().meshVisible);
}

TEST(FlightTest, LandingOfAFreeFlight) {
  const struct {
    Vec3 pos, vel;
    bool found;
    float t;
  } cases[] = {
      {{0, 5, 0}, {0, 0, 0}, true, 1.0f},        // dropped from 4.9 m above the floor
      {{0, 0.1f, 0}, {2, 9.8f, 0}, true, 2.0f},  // kicked up from the floor
      {{0, 0.1f, 0}, {2, -1, 0}, false, 0},      // on the floor and going down
      {{0, 0.1f, 0}, {0, 0, 5}, false, 0},       // rolling
  };
  for (auto& c : cases) {
    Landing l = predictLanding(c.pos, c.vel, -9.8f, 0.1f);
    EXPECT_EQ(l.found, c.found);
    if (!c.found) continue;
    EXPECT_NEAR(l.time, c.t, 1e-3f);
    EXPECT_NEAR(l.point.x, c.pos.x + c.vel.x * c.t, 1e-3f);
    EXPECT_FLOAT_EQ(l.point.y, 0.1f);
  }
}

}  // namespace
}  // namespace zd::test
