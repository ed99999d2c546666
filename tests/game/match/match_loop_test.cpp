// The match loop judges football goals, saves and tries and foot-tennis points every frame, and
// starts the end sequences once; the scoring operations book one point per kick in play.
#include <gtest/gtest.h>

#include <map>

#include "match_fixture.h"

namespace zd {
namespace {

class MatchLoop : public test::MatchFixture {
 protected:
  // A football match past its start popup.
  void startFootball(int level) {
    // The order counts: openMatch gives a gm to call, startOk releases the start, and the extra
    // frame lets the loop act on it, so the test begins with time running.
    openMatch(0, level);
    gm->startOk();
    frames(1);
  }
  // Opens in mode 1, where the points come from the scoring operations and not from the Goal flag.
  void startTennis(int level) {
    openMatch(1, level);
    gm->startOk();
    frames(1);
  }
  // Raises the flag as a shot or a save would and runs the one frame in which the loop counts and
  // clears it. Calling it n times therefore gives n points.
  void goal() {
    GameManager::Goal = true;
    frames(1);
  }
};

TEST_F(MatchLoop, FootballHoldsTimeUntilStartIsConfirmed) {
  openMatch(0, 5);
  // Thirty frames, and not one, show that the loop keeps time at 0 for as long as the popup waits.
  rt.runFrames(30, kDt);
  EXPECT_EQ(Time::timeScale, 0);
  gm->startOk();
  frames(2);
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(MatchLoop, GoalsCountInTheScoreTextOneFlagOnePoint) {
  startFootball(14);  // target 4
  goal();
  EXPECT_EQ(gm->football.score->text, "1");
  EXPECT_FALSE(GameManager::Goal);
  // Two reports before the next frame are one flag, so one point.
  GameManager::Goal = true;
  GameManager::Goal = true;
  frames(1);
  EXPECT_EQ(gm->football.score->text, "2");
  // Further frames without a new flag add nothing, and two of the four goals are not yet a win.
  frames(5);
  EXPECT_EQ(gm->football.score->text, "2");
  EXPECT_FALSE(Log::contains("won"));
}

TEST_F(MatchLoop, LevelFourteenCountsOnFromTheScoreTheSceneShows) {
  // Has to be set before the match opens, since the builder writes it into the score text. Two
  // goals on top of it then meet the target of 4.
  scoreStart = "2";
  startFootball(14);
  goal();
  goal();
  EXPECT_EQ(gm->football.score->text, "4");
  EXPECT_TRUE(Log::contains("won"));
}

TEST_F(MatchLoop, TriesTextFollowsTriesEveryFrame) {
  startFootball(5);
  EXPECT_EQ(gm->football.triesleft->text, "12");
  // Tries is changed from outside the loop, so the text can only follow if the loop copies it on
  // the next frame.
  GameManager::Tries = 11;
  frames(1);
  EXPECT_EQ(gm->football.triesleft->text, "11");
}

// Each football row starts its own delayed ad with the won sequence, and only once.
TEST_F(MatchLoop, FootballWinStartsTheSequenceAndTheRowsAdOnce) {
  // From level 5 on the ads go round as 2, 3, 4, 5, 1 and then begin again; level 2 stands outside
  // that round and uses add3.
  const std::map<int, std::string> adOf = {{2, "add3"},  {5, "add2"},  {8, "add3"},  {11, "add4"},
                                           {14, "add5"}, {17, "add1"}, {20, "add2"}, {23, "add3"},
                                           {26, "add4"}, {29, "add5"}};
  for (const auto& [level, ad] : adOf) {
    SCOPED_TRACE("level " + std::to_string(level));
    // A new capture for each level; otherwise the line counts below would add up over the rows.
    Log::startCapture();
    startFootball(level);
    // The target is read from the open match, so the last goal of this loop is the one that meets
    // it.
    for (int i = 0; i < gm->football.winval; ++i) goal();
    EXPECT_TRUE(gm->timer);
    EXPECT_FALSE(gm->win) << "raised and cleared in the same frame";
    frames(3);
    EXPECT_EQ(linesWith("Win Func 0"), 1);
    // Four is the winning frame plus the three run after it. The sequence itself must have started
    // just once, which the "Win Func" count shows.
    EXPECT_GE(linesWith("won"), 4) << "written again every frame the count meets the target";
    // Long enough for the 1.5 s ad delay, yet short of the 3 s at which the won popup stops time.
    play(1.6);
    for (const char* other : {"add1", "add2", "add3", "add4", "add5"})
      EXPECT_EQ(linesWith(other), other == ad ? 1 : 0) << other;
    closeMatch();
  }
}

TEST_F(MatchLoop, FirstGoalOfLevelTwoWinsAtOnceAndTheLossTestStillRuns) {
  startFootball(2);
  goal();
  EXPECT_EQ(gm->football.score->text, "1");
  EXPECT_TRUE(gm->timer);
  EXPECT_TRUE(Log::contains("won"));
  // The last try goes 2.5 s later: the loss starts too, but the won sequence stops time at 3 s,
  // so the lost popup never comes.
  play(2.5);
  // The loss begins 2.5 s into the win and its popup would be due 1.5 s later, at 4 s, one second
  // after time has stopped.
  GameManager::Tries = 0;
  frames(1);
  EXPECT_TRUE(gm->fail);
  play(3.0);
  EXPECT_EQ(Time::timeScale, 0);
  // Frames go on but game time doesn't, so the wait of the lost sequence can't run out however
  // many are run.
  rt.runFrames(300, kDt);
  EXPECT_TRUE(popupShown(GameManager::kWonPopup));
  EXPECT_FALSE(popupShown(GameManager::kLostPopup));
  EXPECT_FALSE(popupShown(GameManager::kSkipOffer));
}

TEST_F(MatchLoop, NoTriesLeftStartsTheLossOnce) {
  startFootball(2);
  GameManager::Tries = 0;
  frames(1);
  EXPECT_EQ(gm->football.triesleft->text, "0");
  EXPECT_TRUE(gm->fail);
  // Tries stays at 0 in these frames, so the loss condition holds again each time; the count below
  // shows that a loss already begun isn't begun again.
  frames(5);
  play(1.6);
  EXPECT_TRUE(popupShown(GameManager::kLostPopup));
  EXPECT_EQ(store.getInt("failcount"), 1) << "one loss booked, not one per frame";
}

TEST_F(MatchLoop, KeeperLevelsSwitchGoalkeeperModeOnEveryFrame) {
  startFootball(11);
  EXPECT_TRUE(keeperControlPanel->goalkeeperMode());
  EXPECT_TRUE(cameraSwitch->goalkeeperMode());
  // Switching the mode off by hand tells a loop that sets it every frame from one that set it only
  // at the start.
  keeperControlPanel->setGoalkeeperMode(false);
  cameraSwitch->setGoalkeeperMode(false);
  frames(1);
  EXPECT_TRUE(keeperControlPanel->goalkeeperMode());
  EXPECT_TRUE(cameraSwitch->goalkeeperMode());
  // Saves count towards the target like goals.
  goal();
  goal();
  EXPECT_TRUE(gm->timer);
}

TEST_F(MatchLoop, ShootingLevelsLeaveGoalkeeperModeAlone) {
  startFootball(5);
  EXPECT_FALSE(keeperControlPanel->goalkeeperMode());
  EXPECT_FALSE(cameraSwitch->goalkeeperMode());
}

TEST_F(MatchLoop, UserShotFlagAndKeeperLevelAreSetEveryFrame) {
  startFootball(17);
  // Both values are first set wrong, so the check passes only if the loop writes them again. Level
  // 17 restores the flag and keeper level 9.
  shooter.userShot = false;
  GoalkeeperLevel::set(3);
  frames(1);
  EXPECT_TRUE(shooter.userShot);
  EXPECT_EQ(GoalkeeperLevel::get(), 9);
  closeMatch();
  startFootball(20);
  shooter.userShot = true;
  GoalkeeperLevel::set(3);
  frames(1);
  // Level 20 clears the flag but doesn't touch the keeper level, so the 3 set by the test is still
  // there.
  EXPECT_FALSE(shooter.userShot);
  EXPECT_EQ(GoalkeeperLevel::get(), 3);
}

TEST_F(MatchLoop, ScoringOperationsBookOnePointPerKick) {
  startTennis(3);
  struct Step {
    const char* hitter;
    bool same;  // IncrementScoreSame, else IncrementScoreOpposite
    int player, bot;
    const char* line;  // the diagnostic line, or nullptr
  } steps[] = {
      {"Player", true, 1, 0, "Player Score : 1"},
      {"Bot", true, 1, 1, "Bot Score : 1"},
      {"Player", false, 1, 2, "Bot Score : 2"},
      {"Bot", false, 2, 2, "Player Score : 2"},
      {"", true, 2, 2, nullptr},
      {"", false, 2, 2, nullptr},
  };
  // The totals run on from row to row. Same gives the point to the hitter and opposite to the
  // other side, so the third row, an opposite by the player, takes the bot from 1 to 2. The last
  // two rows have no hitter and change nothing.
  for (const Step& s : steps) {
    GameManager::Hitter = s.hitter;
    s.same ? gm->tennis.IncrementScoreSame() : gm->tennis.IncrementScoreOpposite();
    EXPECT_EQ(gm->tennis.playerScore, s.player) << s.hitter;
    EXPECT_EQ(gm->tennis.botScore, s.bot) << s.hitter;
    EXPECT_EQ(gm->tennis.PlayerScoreTxt->text, std::to_string(s.player));
    EXPECT_EQ(gm->tennis.BotScoreTxt->text, std::to_string(s.bot));
    // Clearing the hitter is what ends the kick: a later call finds no one to book a point for.
    EXPECT_EQ(GameManager::Hitter, "");
    if (s.line) {
      EXPECT_TRUE(Log::contains(s.line)) << s.line;
    }
  }
  // Same-side points make no sound; the opposite ones play wrong on 0 and right on 1.
  EXPECT_EQ(gm->sounds[0]->played, std::vector<std::string>{"wrong"});
  EXPECT_EQ(gm->sounds[1]->played, std::vector<std::string>{"right"});
}

TEST_F(MatchLoop, OppositeWithBotGivesThePointOnceUntilTheNextKick) {
  startTennis(0);
  GameManager::Hitter = "Bot";
  gm->tennis.IncrementScoreOpposite();
  // The first call has used up the hitter, so this one gives neither a point nor a sound.
  gm->tennis.IncrementScoreOpposite();
  EXPECT_EQ(gm->tennis.playerScore, 1);
  EXPECT_EQ(gm->tennis.botScore, 0);
  EXPECT_EQ(gm->sounds[1]->played.size(), 1u);
}

TEST_F(MatchLoop, TennisTargetWinsGuardsTheBallAndStartsAddOne) {
  startTennis(0);  // target 5
  for (int i = 0; i < 4; ++i) {
    // Set anew for each point because booking one clears it. Four points are one short of the
    // target, so no end may start yet.
    GameManager::Hitter = "Player";
    gm->tennis.IncrementScoreSame();
    frames(1);
  }
  EXPECT_FALSE(gm->timer);
  EXPECT_FALSE(ball->isGoingToReset);
  GameManager::Hitter = "Player";
  gm->tennis.IncrementScoreSame();
  frames(1);
  EXPECT_TRUE(gm->timer);
  EXPECT_TRUE(ball->isGoingToReset);
  // The count so far is kept as a base, and the check below then needs exactly one new line for
  // each of the two frames.
  const int wonLines = linesWith("won");
  EXPECT_GE(wonLines, 1);
  frames(2);
  EXPECT_EQ(linesWith("won"), wonLines + 2)
      << "raised again every frame the count meets the target";
  EXPECT_EQ(linesWith("Win Func 0"), 1);
  play(1.6);
  EXPECT_EQ(linesWith("add1"), 1);
  EXPECT_FALSE(gm->fail);
}

TEST_F(MatchLoop, TennisRivalTargetLoses) {
  startTennis(13);  // target 7
  // No frame is needed between these points: the call itself books them, unlike a goal, whose flag
  // waits for the loop. One frame afterwards is enough to judge the total of 7.
  for (int i = 0; i < 7; ++i) {
    GameManager::Hitter = "Bot";
    gm->tennis.IncrementScoreSame();
  }
  frames(1);
  EXPECT_TRUE(gm->fail);
  EXPECT_FALSE(gm->timer);
  play(1.6);
  EXPECT_TRUE(popupShown(GameManager::kLostPopup));
  EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(MatchLoop, TennisLoopNeverTouchesTheTimeScale) {
  openMatch(1, 4);
  // Half speed is neither of the values the match sets, 0 or 1, so any write by the loop would
  // show.
  Time::timeScale = 0.5f;
  frames(10);
  EXPECT_EQ(Time::timeScale, 0.5f);
}

TEST_F(MatchLoop, HitSoundPicksEachClipAboutEqually) {
  startTennis(0);
  // A fixed seed makes the picks the same on every run, so the tolerance below can't fail by
  // chance.
  Random::seed(7);
  auto* source = gm->tennis.Players[0]->addComponent<AudioSource>();
  constexpr int kCalls = 3000;
  for (int i = 0; i < kCalls; ++i) gm->tennis.PlaytHitSound(source);
  ASSERT_EQ(source->played.size(), static_cast<std::size_t>(kCalls));
  long picked = 0;
  for (const char* clip : {"kickSoft", "kickHard", "tap"}) {
    // Each of three clips should come up about 1000 times in 3000 calls. The spread of such a
    // count is about 26, so 120 leaves ample room while a clearly uneven choice still fails.
    EXPECT_NEAR(source->played.count(clip), kCalls / 3, 120) << clip;
    picked += source->played.count(clip);
  }
  EXPECT_EQ(picked, kCalls) << "no other clip";
  gm->tennis.PlaytHitSound(nullptr);  // no source, no sound, no crash
}

}  // namespace
}  // namespace zd
