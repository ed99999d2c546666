// The won and lost sequences with their timings, the progress advance of nextLevel, and the
// skip offer after every second loss across matches.
#include <gtest/gtest.h>

#include <cstdint>

#include "match_fixture.h"

namespace zd {
namespace {

class MatchEnd : public test::MatchFixture {
 protected:
  void startTennis(int level) {
    openMatch(1, level);
    gm->startOk();
    frames(1);
  }
  void winTennis() {
    gm->tennis.playerScore = GameManager::MaxScoreTennis;
    frames(1);
  }
  void loseTennis() {
    gm->tennis.botScore = GameManager::MaxScoreTennis;
    frames(1);
  }
  bool orbiting(int i) { return gm->cameras[i]->getComponent<SuccessCamera>()->enabled(); }
};

TEST_F(MatchEnd, WonSequenceShowsThePopupAfterThreeSecondsAndStopsTime) {
  store.setInt("SavedQuest", 3);
  startTennis(3);
  winTennis();
  EXPECT_TRUE(Log::contains("Win Func 3"));
  EXPECT_EQ(gm->sounds[1]->played, std::vector<std::string>{"win"});
  EXPECT_TRUE(orbiting(0));
  EXPECT_TRUE(orbiting(1));
  EXPECT_TRUE(gm->joystick->activeSelf());

  play(2.9);
  EXPECT_FALSE(popupShown(GameManager::kWonPopup));
  EXPECT_EQ(store.getInt("SavedQuest"), 3);
  EXPECT_EQ(Time::timeScale, 1);

  play(0.2);
  EXPECT_TRUE(popupShown(GameManager::kWonPopup));
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_FALSE(gm->joystick->activeSelf());
  EXPECT_EQ(store.getInt("SavedQuest"), 4);
  EXPECT_EQ(store.getInt("Side0Type0Tex1"), 1) << "milestone 3: skin 1 of the user's character";
  EXPECT_EQ(store.getInt("Tutorial4"), 1);
  EXPECT_FALSE(popupShown(GameManager::kLostPopup));
}

TEST_F(MatchEnd, WonSequenceWaitsWhileTimeStandsStill) {
  openMatch(0, 2);  // start popup still up: the loop holds the time scale at 0
  GameManager::Goal = true;
  frames(1);
  ASSERT_TRUE(gm->timer);
  rt.runFrames(600, kDt);
  EXPECT_FALSE(popupShown(GameManager::kWonPopup));
  EXPECT_FALSE(Log::contains("add3"));
  gm->startOk();
  play(1.6);
  EXPECT_TRUE(Log::contains("add3")) << "the delayed ad comes 1.5 s in, before the popup";
  EXPECT_FALSE(popupShown(GameManager::kWonPopup));
  play(1.5);
  EXPECT_TRUE(popupShown(GameManager::kWonPopup));
  EXPECT_TRUE(gm->joystick->activeSelf()) << "football never touches the joystick";
}

TEST_F(MatchEnd, LostSequenceShowsThePopupAfterOneAndAHalfSeconds) {
  startTennis(4);
  loseTennis();
  EXPECT_EQ(gm->sounds[0]->played, std::vector<std::string>{"lose"});
  EXPECT_TRUE(orbiting(0));
  EXPECT_TRUE(orbiting(1));
  play(1.4);
  EXPECT_FALSE(popupShown(GameManager::kLostPopup));
  EXPECT_TRUE(gm->joystick->activeSelf());
  EXPECT_EQ(store.getInt("failcount"), 0);
  play(0.2);
  EXPECT_TRUE(popupShown(GameManager::kLostPopup));
  EXPECT_FALSE(gm->joystick->activeSelf());
  EXPECT_EQ(store.getInt("failcount"), 1);
  EXPECT_EQ(Time::timeScale, 0);
}

// A win keeps the level's record when it beats it, and the won popup says which it was.
TEST_F(MatchEnd, WinKeepsTheBestResultAndShowsItsStars) {
  store.setInt("SavedQuest", 20);
  struct Round {
    int triesLeft;  // of level 2's 6, before the winning shot's try is counted
    const char* stars;
    bool newBest;
    int keptStars, keptTries;
  } rounds[] = {
      {4, "\xe2\x98\x85 \xe2\x98\x85 \xe2\x98\x86", true, 2, 3},
      {1, "\xe2\x98\x85 \xe2\x98\x86 \xe2\x98\x86", false, 2, 3},
      {6, "\xe2\x98\x85 \xe2\x98\x85 \xe2\x98\x85", true, 3, 1},
  };
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.triesLeft);
    Time::timeScale = 1;
    openMatch(0, 2);
    gm->startOk();
    GameManager::Tries = r.triesLeft;
    GameManager::Goal = true;
    frames(1);
    play(3.1);
    ASSERT_TRUE(popupShown(GameManager::kWonPopup));
    EXPECT_EQ(gm->wonStars->text, r.stars);
    EXPECT_EQ(gm->wonText->text.starts_with("NEW BEST!"), r.newBest) << gm->wonText->text;
    EXPECT_EQ(store.getInt("RecordStars2"), r.keptStars);
    EXPECT_EQ(store.getInt("RecordTries2"), r.keptTries);
    closeMatch();
  }

  startTennis(3);
  gm->tennis.botScore = 0;
  winTennis();
  play(3.1);
  EXPECT_EQ(gm->wonStars->text, "\xe2\x98\x85 \xe2\x98\x85 \xe2\x98\x85");
  EXPECT_EQ(store.getInt("RecordStars3"), 3);
  EXPECT_EQ(store.getInt("RecordFor3"), GameManager::MaxScoreTennis);
  EXPECT_EQ(store.getInt("RecordAgainst3"), 0);
}

// The offer follows every second loss, counted across matches; wins leave the count alone.
// A loss runs its sequence once however long the match goes on after it.
TEST_F(MatchEnd, SkipOfferAtEverySecondLossAcrossMatches) {
  struct Round {
    int mode;  // 0 football, 1 foot tennis
    bool lose;
    bool offer;  // skip offer shown (else the lost popup, on a loss)
    int failcountAfter;
  } rounds[] = {
      {1, true, false, 1}, {1, true, true, 0},   {1, false, false, 0},
      {1, true, false, 1}, {1, false, false, 1}, {1, true, true, 0},
      {1, true, false, 1}, {0, true, true, 0},   {0, true, false, 1},
  };
  int n = 0;
  for (const Round& r : rounds) {
    SCOPED_TRACE("round " + std::to_string(n++));
    store.setInt("SavedQuest", 20);
    Time::timeScale = 1;  // as every way out of a match leaves it
    if (r.mode == 1) {
      startTennis(6);
      r.lose ? loseTennis() : winTennis();
    } else {
      openMatch(0, 2);
      gm->startOk();
      GameManager::Tries = 0;
      frames(1);
    }
    play(3.1);
    if (r.lose) {
      EXPECT_EQ(popupShown(GameManager::kSkipOffer), r.offer);
      EXPECT_EQ(popupShown(GameManager::kLostPopup), !r.offer);
      EXPECT_EQ(gm->sounds[0]->played, std::vector<std::string>{"lose"});
    } else {
      EXPECT_TRUE(popupShown(GameManager::kWonPopup));
    }
    EXPECT_EQ(store.getInt("failcount"), r.failcountAfter);
  }
}

// A count edited out of its range (the store command writes any 32-bit value) still leads to
// the offer, the largest one included, or climbs back towards it.
TEST_F(MatchEnd, FailcountOutOfRangeStillLeadsToTheOffer) {
  struct Case {
    int before;
    bool offer;
    int after;
  } cases[] = {
      {6, true, 0}, {INT32_MAX, true, 0}, {-3, false, -2}, {INT32_MIN, false, INT32_MIN + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("failcount " + std::to_string(c.before));
    store.setInt("failcount", c.before);
    Time::timeScale = 1;
    startTennis(6);
    loseTennis();
    play(1.6);
    EXPECT_EQ(popupShown(GameManager::kSkipOffer), c.offer);
    EXPECT_EQ(popupShown(GameManager::kLostPopup), !c.offer);
    EXPECT_EQ(store.getInt("failcount"), c.after);
    closeMatch();
  }
}

TEST_F(MatchEnd, NextLevelAppliesTheLadderThenTheAdvance) {
  struct Case {
    int savedQuest, levelKey, player, enemy;
    int savedQuestAfter;
    const char* key;  // the key the milestone sets to 1, or nullptr
    const char* tutorial;
  } cases[] = {
      {0, 0, 0, 0, 1, nullptr, nullptr},
      {2, 2, 0, 0, 3, "InAppUnlocked", nullptr},
      {4, 4, 1, 0, 5, "Side0Type1Tex2", "Tutorial4"},
      {3, 0, 0, 0, 3, "Side0Type0Tex1", "Tutorial4"},  // a replay: milestone again, no advance
      {6, 6, 0, 1, 7, "Side1Type1Tex1", "Tutorial5"},
      {8, 7, 0, 0, 8, "UnlockSecondPlayer", nullptr},
      {19, 19, 0, 0, 20, nullptr, nullptr},
      {20, 20, 0, 0, 20, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("SavedQuest " + std::to_string(c.savedQuest) + ", levelKey " +
                 std::to_string(c.levelKey));
    store.setInt("SavedQuest", c.savedQuest);
    gameplay::player = c.player;
    gameplay::enemy = c.enemy;
    openMatch((c.levelKey + 1) % 3 == 0 ? 0 : 1, c.levelKey);
    const std::size_t from = Log::captured().size();
    gm->win = true;
    gm->nextLevel();
    EXPECT_FALSE(gm->win);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(store.getInt("SavedQuest"), c.savedQuestAfter);
    if (c.key) {
      EXPECT_EQ(store.getInt(c.key), 1) << c.key;
    }
    if (c.tutorial) {
      EXPECT_EQ(store.getInt(c.tutorial), 1) << c.tutorial;
    }
    EXPECT_EQ(adLines(from), std::vector<std::string>{"ad banner hide"});
    closeMatch();
    for (const auto& [key, value] : store.all())
      if (key != "SavedQuest" && key != "Mode" && key != "levelKey") store.deleteKey(key);
  }
}

TEST_F(MatchEnd, RestartAfterAWinReplaysTheSameLevelWithProgressKept) {
  store.setInt("SavedQuest", 5);
  openMatch(0, 5);
  gm->startOk();
  GameManager::Goal = true;
  frames(1);
  GameManager::Goal = true;
  frames(1);
  play(3.1);
  ASSERT_TRUE(popupShown(GameManager::kWonPopup));
  EXPECT_EQ(store.getInt("SavedQuest"), 6);
  GameManager* before = gm;
  gm->restart();
  EXPECT_EQ(Time::timeScale, 1);
  frames(1);
  EXPECT_EQ(activeScene(), "MainScene");
  EXPECT_NE(gm, before);
  EXPECT_EQ(store.getInt("levelKey"), 5);
  EXPECT_EQ(store.getInt("SavedQuest"), 6);
  EXPECT_EQ(gm->football.score->text, "0");
  EXPECT_FALSE(gm->timer);
  EXPECT_TRUE(popupShown(GameManager::kStartPopup));
}

}  // namespace
}  // namespace zd
