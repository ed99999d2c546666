/*
 * Checks how the tennis ball turns contacts into points and how it gets back to its start. A
 * contact with a tagged piece is judged by GameManager::Hitter, the last kicker; a point empties
 * Hitter, shows the piece and starts a timed reset. That reset hides the piece after half a second
 * and, after a full second, puts the ball back and lowers the isGoingToReset guard. The tests set
 * Hitter, touch a piece and then step frames at 60 a second. Hitter is static and the guard
 * outlasts a contact, so tests with several contacts must set them again in between.
 */
#include "game/tennis/ball.h"

#include <gtest/gtest.h>

#include "court_fixture.h"

namespace zd::test {
namespace {

using BallTest = CourtFixture;

// The expected winner of the point; None means that neither score may change.
enum class Side { None, Player, Bot };
enum class Paint { None, Red, Green };

// One contact and all that must follow from it. Wall rewards the last kicker, PlayerWall and
// OpponentWall pay a fixed side whoever kicked, and oppside and playerside both go against the
// player's kick and for the player after the bot's. With an empty hitter nobody scores.
struct PointCase {
  const char* tag;
  const char* hitter;
  Side scorer;
  int wrong, right;
  Paint paint;
  bool guard;  // the kick guard is up after the contact
};

// Who scores, which sound, which colour, by tag and last kicker.
const PointCase kPointTable[] = {
    {"Wall", "Player", Side::Player, 0, 0, Paint::None, false},
    {"Wall", "Bot", Side::Bot, 0, 0, Paint::None, false},
    {"Wall", "", Side::None, 0, 0, Paint::None, false},
    {"PlayerWall", "Player", Side::Bot, 1, 0, Paint::Red, true},
    {"PlayerWall", "Bot", Side::Bot, 1, 0, Paint::Red, true},
    {"PlayerWall", "", Side::None, 0, 0, Paint::None, true},
    {"OpponentWall", "Player", Side::Player, 0, 1, Paint::Green, true},
    {"OpponentWall", "Bot", Side::Player, 0, 1, Paint::Green, true},
    {"OpponentWall", "", Side::None, 0, 0, Paint::None, true},
    {"oppside", "Player", Side::Bot, 1, 0, Paint::None, true},
    {"oppside", "Bot", Side::Player, 0, 1, Paint::None, true},
    {"oppside", "", Side::None, 0, 0, Paint::None, true},
    {"playerside", "Player", Side::Bot, 1, 0, Paint::None, true},
    {"playerside", "Bot", Side::Player, 0, 1, Paint::None, true},
    {"playerside", "", Side::None, 0, 0, Paint::None, true},
    {"court", "Player", Side::None, 0, 0, Paint::None, false},
    {"court", "Bot", Side::None, 0, 0, Paint::None, false},
    {"court", "", Side::None, 0, 0, Paint::None, false},
};

TEST_F(BallTest, PointTable) {
  for (const PointCase& c : kPointTable) {
    SCOPED_TRACE(std::string(c.tag) + " after \"" + c.hitter + "\"");
    // The rows share one scene, so scores and played sounds go back to zero and each row can
    // expect plain counts of 0 or 1.
    gm->tennis.playerScore = gm->tennis.botScore = 0;
    for (AudioSource* s : gm->sounds) s->played.clear();
    ballSound->played.clear();
    // A row such as playerside leaves the guard up, while the court rows after it expect it down,
    // so it is lowered by hand.
    ball->isGoingToReset = false;
    Object& piece = courtPiece(c.tag);
    GameManager::Hitter = c.hitter;

    touch(piece);

    EXPECT_EQ(gm->tennis.playerScore, c.scorer == Side::Player ? 1 : 0);
    EXPECT_EQ(gm->tennis.botScore, c.scorer == Side::Bot ? 1 : 0);
    EXPECT_EQ(wrongSounds(), c.wrong);
    EXPECT_EQ(rightSounds(), c.right);
    // White is the colour of a piece that was not painted.
    Color want = c.paint == Paint::Red     ? Color::red()
                 : c.paint == Paint::Green ? Color::green()
                                           : Color::white();
    EXPECT_EQ(colourOf(piece), want);
    EXPECT_EQ(ball->isGoingToReset, c.guard);
    // The court is the one tag that counts a bounce, stays hidden and keeps Hitter. The other
    // pieces are shown even when Hitter was empty and no point was made.
    bool court = std::string(c.tag) == "court";
    EXPECT_EQ(piece.meshVisible, !court) << "a scoring contact shows what was touched";
    EXPECT_EQ(bounces(), court ? 1 : 0);
    EXPECT_EQ(GameManager::Hitter, court ? c.hitter : "");
  }
}

// The first contact empties Hitter, so the second line is logged without a point: logging does not
// depend on scoring.
TEST_F(BallTest, LogLinesNameTheWallAndTheNet) {
  touch(courtPiece("Wall"));
  touch(courtPiece("oppside"));
  EXPECT_TRUE(Log::contains("Touched the wall"));
  EXPECT_TRUE(Log::contains("Touched the net"));
}

TEST_F(BallTest, BouncesNeverEndTheRally) {
  GameManager::Hitter = "Bot";
  Object& floor = courtPiece("court");
  for (int i = 0; i < 5; ++i) touch(floor);
  EXPECT_EQ(bounces(), 5);
  EXPECT_EQ(GameManager::Hitter, "Bot");
  EXPECT_EQ(gm->tennis.playerScore + gm->tennis.botScore, 0);
  EXPECT_FALSE(ball->isGoingToReset);
  frames(120);
  EXPECT_EQ(ballObj->position(), kBallStart) << "no reset was started";
}

// Hitter starts as "Player", so a ball nobody has kicked costs the player the point.
TEST_F(BallTest, UnkickedBallCountsAsKickedByThePlayer) {
  ASSERT_EQ(GameManager::Hitter, "Player");
  touch(courtPiece("playerside"));
  EXPECT_EQ(gm->tennis.botScore, 1);
}

// Two rules work here. The guard raised by the net keeps the wall from being shown, and the
// emptied Hitter keeps the second contact from scoring.
TEST_F(BallTest, GuardStepShowsOnlyTheFirstPieceWhileAResetIsPending) {
  Object& net = courtPiece("oppside");
  Object& wall = courtPiece("PlayerWall");
  touch(net);
  touch(wall);
  EXPECT_TRUE(net.meshVisible);
  EXPECT_FALSE(wall.meshVisible) << "the guard was already up";
  EXPECT_EQ(gm->tennis.botScore + gm->tennis.playerScore, 1)
      << "Hitter was empty at the second contact";
}

// The ball is first moved away and given speed, so that its return and its stop can be seen. The
// piece is hidden at 0.5 s, but the ball stays where it is and the guard stays up until 1 s.
TEST_F(BallTest, ResetTaskHidesThenPutsTheBallBack) {
  Object& net = courtPiece("oppside");
  ballObj->setPosition({3, 0.2f, 4});
  body->setVelocity({1, 2, 3});
  touch(net);

  frames(27);  // 0.45 s
  EXPECT_TRUE(net.meshVisible);
  frames(6);  // 0.55 s
  EXPECT_FALSE(net.meshVisible);
  EXPECT_TRUE(ball->isGoingToReset);
  EXPECT_NE(ballObj->position(), kBallStart);
  frames(27);  // 1.0 s
  // The frames so far add up to exactly 60; one more makes sure that the wait of a second has run
  // out.
  frames(1);
  EXPECT_FALSE(ball->isGoingToReset);
  EXPECT_EQ(ballObj->position(), kBallStart);
  EXPECT_EQ(body->velocity(), Vec3::zero());
}

TEST_F(BallTest, ResetWaitsStandStillAtTimeScaleZero) {
  Object& net = courtPiece("oppside");
  ballObj->setPosition({3, 0.2f, 4});
  touch(net);
  Time::timeScale = 0;
  // Three seconds of frames, far more than the reset needs, yet none of it counts because its
  // waits run on scaled time.
  frames(180);
  EXPECT_TRUE(net.meshVisible);
  EXPECT_TRUE(ball->isGoingToReset);
  Time::timeScale = 1;
  // Time stopped right after the contact, so the full second is still to come; 62 frames cover it
  // with a little to spare.
  frames(62);
  EXPECT_FALSE(net.meshVisible);
  EXPECT_EQ(ballObj->position(), kBallStart);
}

// Every scoring contact starts its own reset; each hides its own piece and puts the ball back.
TEST_F(BallTest, SeveralPendingResets) {
  Object& net = courtPiece("playerside");
  Object& wall = courtPiece("Wall");
  GameManager::Hitter = "Bot";
  touch(net);                   // t = 0: player's point
  frames(18);                   // t = 0.3
  GameManager::Hitter = "Bot";  // a kick during the pending reset
  // Unlike PlayerWall, Wall is shown and scores while the guard is up. It needs the kick set just
  // above, since the first contact emptied Hitter.
  touch(wall);                  // t = 0.3: the opponent's point
  EXPECT_EQ(gm->tennis.playerScore, 1);
  EXPECT_EQ(gm->tennis.botScore, 1);

  // 32 frames since the net was touched, past its 0.5 s. The wall was touched 0.3 s later, so it
  // is hidden only at 0.8 s.
  frames(14);  // 0.53
  EXPECT_FALSE(net.meshVisible);
  EXPECT_TRUE(wall.meshVisible);
  frames(18);  // 0.83
  EXPECT_FALSE(wall.meshVisible);

  // Moved away before each return, since a ball already at the start would prove nothing.
  ballObj->setPosition({1, 1, 1});
  frames(12);  // 1.03: the first task puts the ball back and lowers the guard
  EXPECT_EQ(ballObj->position(), kBallStart);
  // The first reset lowers the guard although the second is still pending, so a lowered guard does
  // not mean that the ball will be left alone.
  EXPECT_FALSE(ball->isGoingToReset);

  ballObj->setPosition({1, 1, 1});
  frames(18);  // 1.33: the second one does it again
  EXPECT_EQ(ballObj->position(), kBallStart);
}

// Wall scores without raising the guard, so a second kick and contact count at once, even with the
// first reset still pending.
TEST_F(BallTest, WallTouchLeavesTheBallKickable) {
  GameManager::Hitter = "Player";
  touch(courtPiece("Wall"));
  EXPECT_FALSE(ball->isGoingToReset);
  EXPECT_EQ(gm->tennis.playerScore, 1);
  GameManager::Hitter = "Player";  // kicked again within the second
  touch(courtPiece("Wall"));
  EXPECT_EQ(gm->tennis.playerScore, 2);
}

TEST_F(BallTest, WallKeepsItsColourWhenShownAgain) {
  Object& wall = courtPiece("OpponentWall");
  GameManager::Hitter = "Bot";
  touch(wall);
  // Long enough for the reset to hide the wall and lower the guard; with the guard up the next
  // touch would not show it.
  frames(62);
  EXPECT_FALSE(wall.meshVisible);
  touch(wall);  // Hitter empty now: no colour set
  EXPECT_TRUE(wall.meshVisible);
  // The reset hides the mesh without repainting it, so the green of the first contact is still
  // there.
  EXPECT_EQ(colourOf(wall), Color::green());
}

// ResetBall moves and stops the ball at once, but the guard belongs to the timed reset and stays
// up.
TEST_F(BallTest, ImmediateResetLeavesTheGuardAlone) {
  ball->isGoingToReset = true;
  ballObj->setPosition({2, 2, 2});
  body->setVelocity({0, 5, 0});
  gm->tennis.ResetBall();
  EXPECT_EQ(ballObj->position(), kBallStart);
  EXPECT_EQ(body->velocity(), Vec3::zero());
  EXPECT_TRUE(ball->isGoingToReset);
}

// Resets return the ball to this stored position, not to where it was when touched.
TEST_F(BallTest, StartPositionIsTakenWhenTheSceneStarts) {
  EXPECT_EQ(ball->initialPos, kBallStart);
}

}  // namespace
}  // namespace zd::test

namespace zd::test {
namespace {

// A ball left lying on the court would end no rally: after a while it is served again.
TEST_F(BallTest, DeadBallIsServedAgainWithoutAPoint) {
  // Each of the last three cases breaks one condition for serving again: the ball must be slow,
  // not kinematic, and without a reset pending.
  struct Case {
    const char* name;
    Vec3 velocity;
    bool kinematic;
    bool guard;
    bool servedAgain;
  } cases[] = {
      {"lying still", {0, 0, 0}, false, false, true},
      {"rolling on", {0, 0, 1.0f}, false, false, false},
      {"held by the scene", {0, 0, 0}, true, false, false},
      {"a reset already pending", {0, 0, 0}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case logs "Dead ball"; a new capture keeps that line from counting for the next
    // ones.
    Log::startCapture();
    body->setKinematic(c.kinematic);
    // Without gravity the ball keeps its height and the given velocity instead of falling onto
    // something.
    body->setUseGravity(false);
    ballObj->setPosition({2, 0.3f, -21});
    body->setVelocity(c.velocity);
    ball->isGoingToReset = c.guard;
    // The dead time in frames plus half a second of margin.
    frames(static_cast<int>(Ball::kDeadSeconds * 60) + 30);
    EXPECT_EQ(ballObj->position() == kBallStart, c.servedAgain);
    EXPECT_EQ(Log::contains("Dead ball"), c.servedAgain);
    EXPECT_EQ(gm->tennis.playerScore + gm->tennis.botScore, 0);
    // Both are put back so that the next case, or the end of the test, does not inherit them.
    ball->isGoingToReset = false;
    body->setKinematic(false);
  }
}

}  // namespace
}  // namespace zd::test
