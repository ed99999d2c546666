// The match's sounds follow the match: the whistles at its start and end, the sting of its
// result, and in football the crowd's murmur, cheers and groans and the ball on the frame and
// in the net.
#include "game/match/match_sound.h"

#include <gtest/gtest.h>

#include "game/match/game_manager.h"
#include "platform/audio/audio.h"
#include "platform/audio/music.h"
#include "platform/kick/goal_detection.h"
#include "platform/kick/shooter_base.h"
#include "platform/scene/contact.h"
#include "platform/scene/object.h"
#include "support/runtime_fixture.h"

namespace zd::test {
namespace {

// Drives MatchSound from outside: the tests write the flags and scores of a disabled GameManager
// and raise the ball events by hand. What was heard is then read from the played lists of the
// audio sources.
class MatchSoundTest : public RuntimeFixture {
 protected:
  // A match controller that only holds its state (the tests set it as the rules would), and
  // the atmosphere wired as the match scene wires it.
  void open(const char* game, bool keeperLevel = false) {
    // The side the crowd takes depends on this static, so it is set before the scene is built.
    GameManager::begoalkeeper = keeperLevel;
    openScene("Match", [&, game](Scene& s) {
      Object& o = s.createObject("GameManager");
      gm = o.addComponent<GameManager>();
      // Disabled, so that the controller's own rules do not change star, timer, fail or the scores
      // between the test's steps.
      gm->setEnabled(false);
      gm->game = game;
      Object& a = s.createObject("MatchSound");
      sound = a.addComponent<MatchSound>();
      sound->match = gm;
      // Referee, crowd, reactions and ball hits each get a source of their own. That keeps one
      // played list per kind of sound, and a test can compare a whole list without filtering out
      // the rest.
      auto source = [&](const char* name) {
        return s.createObject(name, &a).addComponent<AudioSource>();
      };
      sound->referee = source("Referee");
      sound->startWhistle = AudioClips::get("whistleStart");
      sound->endWhistle = AudioClips::get("whistleEnd");
      sound->crowd = source("Crowd");
      sound->crowd->clip = AudioClips::get("crowdBed");
      sound->reactions = source("Reactions");
      sound->ballHits = source("BallHits");
      sound->cheer = AudioClips::get("cheer");
      sound->groan = AudioClips::get("groan");
      sound->postHit = AudioClips::get("post");
      sound->netHit = AudioClips::get("net");
      post = &s.createObject("Post");
      // The listener tells the touched objects apart in different ways: frame parts by being in
      // this list, the net by its tag, the keeper by its pointer. The grass matches none of these
      // and should stay silent.
      sound->frameParts = {post};
      net = &s.createObject("NetBack");
      net->tag = "Net";
      keeper = &s.createObject("Keeper");
      sound->keeper = keeper;
      grass = &s.createObject("Grass");
    });
  }
  // Raises the collision event directly, so no ball or physics step is needed. The speed lies
  // along z and is the same for any target unless the caller gives another.
  void touch(Object* other, float speed = 12) {
    Contact c;
    c.other = other;
    c.relativeVelocity = {0, 0, speed};
    ShooterBase::EventOnCollisionEnter.raise(c);
  }
  void shoot() { ShooterBase::EventShoot.raise(); }
  void finish(bool goal) { GoalDetection::EventFinishShot.raise(goal, goal ? 3 : 6); }
  long reacted(const char* clip) const { return sound->reactions->played.count(clip); }

  GameManager* gm = nullptr;
  MatchSound* sound = nullptr;
  Object *post = nullptr, *net = nullptr, *keeper = nullptr, *grass = nullptr;
};

TEST_F(MatchSoundTest, TheRefereeWhistlesOnceAtTheStartAndOnceAtTheEndOfEitherSport) {
  struct Case {
    const char* game;
    bool won;
    const char* sting;
  };
  // The four cases cross both sports with both results, since the sting must depend on the result
  // alone.
  for (const Case& c : {Case{"football", true, "win"}, Case{"Tennis", false, "lose"},
                        Case{"football", false, "lose"}, Case{"Tennis", true, "win"}}) {
    SCOPED_TRACE(std::string(c.game) + (c.won ? " won" : " lost"));
    open(c.game);
    frames(30);  // the intro popup: nothing blows yet
    EXPECT_TRUE(sound->referee->played.empty());
    gm->star = true;  // the start button
    frames(30);
    EXPECT_EQ(sound->referee->played, (std::vector<std::string>{"whistleStart"}));
    (c.won ? gm->timer : gm->fail) = true;
    // A win has raised timer and a defeat has raised fail. The flag stays up for these 200 frames,
    // so a whistle blown on the state instead of on its change would fill the list with repeats.
    frames(200);
    EXPECT_EQ(sound->referee->played,
              (std::vector<std::string>{"whistleStart", "whistleEnd"}));
    EXPECT_EQ(Music::current(), c.sting);
    EXPECT_FALSE(Music::looping()) << "a sting plays once";
  }
}

// Follows the crowd through a goal and then a miss. The volume is compared with the calm level
// read at the start, so the rise and the later fall are measured against the same value.
TEST_F(MatchSoundTest, TheFootballCrowdSwellsOnAShotCheersAGoalAndGroansAMiss) {
  open("football");
  gm->star = true;
  frames(2);
  ASSERT_TRUE(sound->crowd->isPlaying()) << "the murmur runs from the start";
  EXPECT_TRUE(sound->crowd->loop);
  const float calm = sound->crowd->volume;
  EXPECT_FLOAT_EQ(calm, sound->calmVolume);

  shoot();
  frames(30);
  EXPECT_GT(sound->crowd->volume, calm + 0.1f) << "the stand holds its breath";
  finish(true);
  frames(1);
  EXPECT_EQ(reacted("cheer"), 1);
  // One frame after the goal the volume must already be close to roarVolume: the roar jumps up
  // instead of fading in.
  EXPECT_NEAR(sound->crowd->volume, sound->roarVolume, 0.02f);
  // 480 frames, or eight seconds at 60 frames a second, are enough for the roar to fall back to
  // within 0.05 of calm.
  frames(60 * 8);
  EXPECT_LT(sound->crowd->volume, calm + 0.05f) << "and calms down again";

  shoot();
  frames(20);
  finish(false);
  frames(1);
  EXPECT_EQ(reacted("groan"), 1);
  // The cheer count is still 1, so the second shot did not repeat the first one's reaction.
  EXPECT_EQ(reacted("cheer"), 1);

  // A finish with no shot in the air (a turn reset) stirs nobody.
  finish(true);
  finish(false);
  // One cheer and one groan were heard before. The total stays 2 because a finish only counts
  // while a shot is open, and the miss above had closed the last one.
  EXPECT_EQ(reacted("cheer") + reacted("groan"), 2);
}

// A reaction uses up the shot. The keeper's touch settles it at once, the later finish finds
// nothing open, and the next shoot opens a new one.
TEST_F(MatchSoundTest, TheKeepersTouchDecidesAtOnceAndAKeeperLevelTurnsTheCrowdsSide) {
  struct Case {
    bool keeperLevel;
    const char* onKeeperTouch;  // the user's save, or the computer's keeper stopping the user
    const char* onGoal;
  };
  // On a shooting level the keeper's touch spoils the user's shot and draws a groan. On a keeper
  // level the same touch is the user's save and draws a cheer, and goals swap in the same way.
  for (const Case& c : {Case{false, "groan", "cheer"}, Case{true, "cheer", "groan"}}) {
    SCOPED_TRACE(c.keeperLevel ? "keeper level" : "shooting level");
    open("football", c.keeperLevel);
    gm->star = true;
    frames(2);
    shoot();
    touch(keeper);
    finish(false);  // the goal detection's verdict a second later adds nothing
    frames(1);
    EXPECT_EQ(sound->reactions->played, (std::vector<std::string>{c.onKeeperTouch}));
    shoot();
    finish(true);
    frames(1);
    // The list holds exactly two entries for two shots, in order: groan then cheer on the shooting
    // level, cheer then groan on the keeper level.
    EXPECT_EQ(sound->reactions->played, (std::vector<std::string>{c.onKeeperTouch, c.onGoal}));
  }
}

TEST_F(MatchSoundTest, TheBallRingsOnTheFrameAndRustlesInTheNetOnlyInFootball) {
  open("football");
  gm->star = true;
  frames(2);
  shoot();
  touch(post, 20);
  touch(grass);
  touch(net, 3);
  // Three touches give two sounds, since the grass adds none. The slow net touch at speed 3 is
  // still heard.
  EXPECT_EQ(sound->ballHits->played, (std::vector<std::string>{"post", "net"}));
  EXPECT_GE(sound->excitement(), 0.75f) << "so close";
  EXPECT_EQ(sound->reactions->played.size(), 0u) << "the frame decides nothing yet";

  // Reopening the scene creates new sources with empty lists. The same kinds of event are then
  // raised in tennis, where none of them may leave an entry.
  open("Tennis");
  gm->star = true;
  frames(2);
  shoot();
  touch(post);
  finish(true);
  frames(2);
  EXPECT_TRUE(sound->ballHits->played.empty());
  EXPECT_TRUE(sound->reactions->played.empty());
}

TEST_F(MatchSoundTest, TheTennisCrowdIsQuieterAndApplaudsOnlyTheUsersPoints) {
  open("Tennis");
  gm->star = true;
  frames(2);
  ASSERT_TRUE(sound->crowd->isPlaying());
  EXPECT_LT(sound->crowd->volume, sound->calmVolume);
  // A point for the bot changes the score as well, but the crowd must not answer it.
  gm->tennis.botScore = 1;
  frames(2);
  EXPECT_TRUE(sound->reactions->played.empty());
  gm->tennis.playerScore = 1;
  frames(2);
  gm->tennis.playerScore = 2;
  frames(2);
  // Two user points give two cheers. No ball event was raised here, so the applause comes from the
  // change in playerScore.
  EXPECT_EQ(sound->reactions->played, (std::vector<std::string>{"cheer", "cheer"}));
}

}  // namespace
}  // namespace zd::test
