// The set-up applies the level's catalogue row: texts, target, tries, flags, outfits and the
// extra steps of single rows. Expected values are written out here from the level tables, so a
// slip in the catalogue shows up as a difference.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/levels/level_catalogue.h"
#include "match_fixture.h"

namespace zd {
namespace {

// One football level with the values its set-up must produce. chmat and shooter are indices into
// the fixture's outfits and are compared by texture address. A row with keeper set has userShoots
// cleared and the other way round, and the keeper rows carry keeperLevel -1.
struct FootballCase {
  int level;
  const char* objective;
  int target, tries, chmat, shooter;
  bool keeper, userShoots;
  int keeperLevel;  // -1: the loop leaves the goalkeeper level alone
  const char* delayedAd;
};

// The levels run from 2 to 29 in steps of three, which is what (level + 1) % 3 == 0 selects. The
// size of this table is also checked against the catalogue, so a new football row needs an entry
// here as well.
const FootballCase kFootballCases[] = {
    {2, "Shoot The Ball and Goal 1 Time...", 1, 6, 2, 1, false, true, 0, "add3"},
    {5, "Shoot the Ball and Score 2 Times...", 2, 12, 3, 4, false, true, 0, "add2"},
    {8, "Be a Goal Keeper and Stop the Goal 1 time...", 1, 12, 1, 0, true, false, -1, "add3"},
    {11, "Be the Goal Keeper and Stop the Goal 2 Times...", 2, 14, 0, 2, true, false, -1, "add4"},
    {14, "Flick the Ball and Score 4 Goals...", 4, 15, 4, 3, false, true, 2, "add5"},
    {17, "Flick The Ball and Score 5 Goals...", 5, 15, 2, 4, false, true, 9, "add1"},
    {20, "Stop the Other Team From Scoring A Goal 3 Times...", 3, 18, 4, 0, true, false, -1,
     "add2"},
    {23, "Stop the Goal 18 Times...", 18, 25, 3, 1, true, false, -1, "add3"},
    {26,
     "Welcome to the Big Leagues Score 10 Goals But The Ball Must Tap On The Ground Once After The "
     "Net...",
     10, 15, 3, 2, false, true, 6, "add4"},
    {29, "This is the Final Stop the Other Team From Scoring 20 Times...", 20, 25, 4, 1, true,
     false, -1, "add5"},
};

// One foot-tennis level with its expected values. The bot's speed and the player's hit force vary
// independently: levels 6 and 7 share bot speed 2.2, but the player's force is 19 on the first and
// 16 on the second.
struct TennisCase {
  int level;
  const char* objective;
  int target;
  float botSpeed;       // what the bot's level row sets: Easy 1.5, Medium 2.2, Hard 3, VeryHigh 3.3
  float playerFlatHit;  // what the player's level row sets: Normal 16, Intermediate 19, Expert 21
};

// Levels 0 to 19 without the football ones, fourteen in total. Level 21 and the later non-football
// levels are absent because the catalogue has no row for them.
const TennisCase kTennisCases[] = {
    {0, "Collect 5 points to win the match.", 5, 1.5f, 16},
    {1, "Collect 8 points to win the match.", 8, 1.5f, 16},
    {3, "Collect 10 points to win the match.", 10, 1.5f, 16},
    {4, "Collect 12 points to win the match.", 12, 2.2f, 19},
    {6, "Collect 15 points to win the match.", 15, 2.2f, 19},
    {7, "Collect 11 points to win the match.", 11, 2.2f, 16},
    {9, "Collect 10 points to win the match.", 10, 3.0f, 19},
    {10, "Collect 13 points to win the match.", 13, 3.0f, 16},
    {12, "Collect 15 points to win the match.", 15, 3.3f, 21},
    {13, "Collect 7 points to win the match.", 7, 3.3f, 21},
    {15, "Collect 9 points to win the match.", 9, 3.3f, 21},
    {16, "Collect 21 points to win the match.", 21, 3.3f, 21},
    {18, "Collect 22 points to win the match.", 22, 3.3f, 21},
    {19, "Collect 25 points to win the match.", 25, 3.3f, 21},
};

class MatchSetup : public test::MatchFixture {};

TEST_F(MatchSetup, CatalogueHoldsExactlyTheListedLevels) {
  // Comparing sizes catches a catalogue row missing from these tables. The sweep below then checks
  // which level numbers have a row.
  ASSERT_EQ(footballRows().size(), std::size(kFootballCases));
  ASSERT_EQ(tennisRows().size(), std::size(kTennisCases));
  // The sweep runs to 31, past the last football row at 29, so a stray row just beyond the end is
  // noticed too.
  for (int i = 0; i < 32; ++i) {
    const bool football = (i + 1) % 3 == 0;
    // For a non-football level, 21, 22 and everything from 24 up has no row. Level 23 needs no
    // mention: 24 % 3 is 0, so it is football.
    const bool tennisHole = !football && (i == 21 || i == 22 || i >= 24);
    EXPECT_EQ(hasLevelRow(0, i), football && i <= 29) << i;
    EXPECT_EQ(hasLevelRow(1, i), !football && !tennisHole) << i;
    // Mode 2 is neither sport and must not find a row at any level.
    EXPECT_FALSE(hasLevelRow(2, i));
  }
}

TEST_F(MatchSetup, FootballRows) {
  for (const FootballCase& c : kFootballCases) {
    SCOPED_TRACE("football level " + std::to_string(c.level));
    GameManager::begoalkeeper = !c.keeper;  // must be rewritten
    // No football row expects goalkeeper level 5, so reading 5 back later proves that a keeper row
    // left the value alone, and any other value proves that a row wrote it.
    GoalkeeperLevel::set(5);
    // The starting text of the score label. Level 14 is the one row that still shows it after the
    // set-up; the others overwrite it with 0.
    scoreStart = "3";
    Log::startCapture();
    openMatch(0, c.level);
    frames(1);  // the computer-shot driver clears the user-shot flag after the first frame

    EXPECT_EQ(gm->game, "football");
    EXPECT_TRUE(footballSet->activeSelf());
    EXPECT_FALSE(tennisSet->activeSelf());
    EXPECT_TRUE(popupShown(GameManager::kStartPopup));
    EXPECT_EQ(gm->instructions->text, c.objective);
    EXPECT_EQ(GameManager::Tries, c.tries);
    EXPECT_EQ(gm->football.triesleft->text, std::to_string(c.tries));
    EXPECT_EQ(gm->football.score->text, c.level == 14 ? "3" : "0");
    EXPECT_EQ(gm->football.winval, c.target);
    EXPECT_EQ(GameManager::begoalkeeper, c.keeper);
    EXPECT_EQ(gm->football.shootbyuser, c.userShoots);
    EXPECT_EQ(shooter.userShot, c.userShoots);  // copied by the loop
    EXPECT_EQ(chmat.mainTexture, &outfits[c.chmat]);
    EXPECT_EQ(shootermat.mainTexture, &outfits[c.shooter]);
    // A negative keeperLevel means the seeded 5 must survive. Level 17 on the other hand must have
    // replaced it with 9.
    EXPECT_EQ(GoalkeeperLevel::get(), c.keeperLevel < 0 ? 5 : c.keeperLevel);
    EXPECT_EQ(keeperControlPanel->goalkeeperMode(), c.keeper);
    EXPECT_EQ(cameraSwitch->goalkeeperMode(), c.keeper);

    // Extra steps of single rows.
    EXPECT_EQ(gm->football.tut->activeSelf(), c.level == 2);
    // Level 2 is the tutorial level: its panel is up and the automatic shot is off. On the
    // remaining rows both are the opposite.
    EXPECT_EQ(driver->automaticShot, c.level != 2);
    EXPECT_EQ(keeperPanel->levelControl.value, c.level == 5 ? 2 : 0);
    EXPECT_EQ(driver->forcedComputerShot, c.level == 8);
    EXPECT_EQ(gm->football.cubestop->activeSelf(), c.level == 17);
    // Level 17 hides the meshes of the goal parts and shows cubestop, so both have to flip
    // together on that row.
    for (Object* part : gm->football.goalparts) EXPECT_EQ(part->meshVisible, c.level != 17);
    EXPECT_EQ(gm->football.tapp->activeSelf(), c.level == 26);

    EXPECT_TRUE(Log::contains("Mode= 0"));
    EXPECT_TRUE(Log::contains("Levelkey= " + std::to_string(c.level)));
    EXPECT_TRUE(Log::contains("Football level " + std::to_string(c.level)));
    EXPECT_EQ(Time::timeScale, 0) << "held until the start popup is confirmed";
    closeMatch();
  }
}

TEST_F(MatchSetup, TennisRows) {
  for (const TennisCase& c : kTennisCases) {
    SCOPED_TRACE("tennis level " + std::to_string(c.level));
    // Both signals start at values foot tennis must not keep. Finding false and 0 afterwards shows
    // the set-up wrote them, not that they happened to be right.
    GameManager::begoalkeeper = true;
    GameManager::Tries = 9;
    Log::startCapture();
    openMatch(1, c.level);

    EXPECT_EQ(gm->game, "Tennis");
    EXPECT_TRUE(tennisSet->activeSelf());
    EXPECT_FALSE(footballSet->activeSelf());
    EXPECT_TRUE(popupShown(GameManager::kStartPopup));
    EXPECT_FALSE(gm->joystick->activeSelf());
    EXPECT_FALSE(GameManager::begoalkeeper);
    EXPECT_EQ(GameManager::Tries, 0);
    EXPECT_EQ(gm->instructions->text, c.objective);
    EXPECT_EQ(GameManager::MaxScoreTennis, c.target);
    // The target appears on both sides of the score board, so the two labels must agree with
    // MaxScoreTennis.
    EXPECT_EQ(gm->tennis.PlayerTotalScoreTxt->text, std::to_string(c.target));
    EXPECT_EQ(gm->tennis.BotTotalScoreTxt->text, std::to_string(c.target));
    EXPECT_EQ(gm->tennis.PlayerScoreTxt->text, "0");
    EXPECT_EQ(gm->tennis.BotScoreTxt->text, "0");
    EXPECT_EQ(gm->tennis.tut1->activeSelf(), c.level == 0);
    EXPECT_TRUE(Log::contains("LevelKey1= 0"));
    EXPECT_TRUE(Log::contains("Tennis level " + std::to_string(c.level)));
    EXPECT_EQ(Time::timeScale, 1) << "foot tennis leaves the time scale alone";

    // Selection 0 plays Players[0], except level 1 which always plays Players[1].
    const int user = c.level == 1 ? 1 : 0;
    EXPECT_TRUE(gm->tennis.Players[user]->activeSelf());
    // There are two characters, so 1 - user is the one not playing: user 1 gives index 0.
    EXPECT_FALSE(gm->tennis.Players[1 - user]->activeSelf());
    // Both axes of the stick must steer the character that was activated. On level 1 that is
    // Players[1], although the selection says 0.
    EXPECT_EQ(stick->horizontal.target, gm->tennis.Players[user]);
    EXPECT_EQ(stick->vertical.target, gm->tennis.Players[user]);
    EXPECT_TRUE(gm->tennis.Bots[0]->activeSelf());
    EXPECT_FALSE(gm->tennis.Bots[1]->activeSelf());

    // The level rows of both characters land 2 s after the set-up.
    play(1.9);
    // At 1.9 s the bot must still have its earlier speed. The next 0.2 s brings the clock to 2.1
    // s, just past the 2 s mark, so the two checks enclose the delay from both sides.
    EXPECT_NE(bots[0]->speed, c.botSpeed);
    play(0.2);
    EXPECT_FLOAT_EQ(bots[0]->speed, c.botSpeed);
    auto* shots = gm->tennis.Players[user]->getComponent<ShotManager>();
    EXPECT_FLOAT_EQ(shots->flat.hitForce, c.playerFlatHit);
    closeMatch();
  }
}

// Level 3 follows the selection, unlike level 1, which would bring out Players[1] whatever was
// chosen. The four selection values are statics that the match reads when it is set up, so they
// are assigned before openMatch.
TEST_F(MatchSetup, TennisSelectionPicksCharactersAndOutfits) {
  gameplay::player = 1;
  gameplay::enemy = 1;
  gameplay::count = 2;
  gameplay::opcount = 1;
  openMatch(1, 3);
  EXPECT_TRUE(gm->tennis.Players[1]->activeSelf());
  EXPECT_FALSE(gm->tennis.Players[0]->activeSelf());
  EXPECT_TRUE(gm->tennis.Bots[1]->activeSelf());
  EXPECT_FALSE(gm->tennis.Bots[0]->activeSelf());
  // The skin indices are side, character, skin. Player 1 with count 2 gives skins[0][1][2], and
  // enemy 1 with opcount 1 gives skins[1][1][1].
  EXPECT_EQ(recordMats[0][1].mainTexture, &skins[0][1][2]);
  EXPECT_EQ(recordMats[1][1].mainTexture, &skins[1][1][1]);
  // The record that was not selected must stay undressed, which shows the outfit went to one
  // character and not to both.
  EXPECT_EQ(recordMats[0][0].mainTexture, nullptr);
}

// On level 1 the outfit and the character on court come from different places. The skin goes to
// the selected record 0, while Players[1] is the one activated.
TEST_F(MatchSetup, LevelOneDressesTheSelectedRecordButPlaysCharacterOne) {
  gameplay::player = 0;
  gameplay::count = 1;
  openMatch(1, 1);
  EXPECT_TRUE(gm->tennis.Players[1]->activeSelf());
  EXPECT_FALSE(gm->tennis.Players[0]->activeSelf());
  EXPECT_EQ(recordMats[0][0].mainTexture, &skins[0][0][1]);
  EXPECT_EQ(recordMats[0][1].mainTexture, nullptr);
}

TEST_F(MatchSetup, TutorialsRunSevenSecondsOfPlay) {
  // Foot tennis: counted from the set-up, start popup or not.
  openMatch(1, 0);
  // 6.9 s and then 7.1 s enclose the seven-second limit, so a tutorial that ends early or late
  // fails one of the two checks.
  play(6.9);
  EXPECT_TRUE(gm->tennis.tut1->activeSelf());
  play(0.2);
  EXPECT_FALSE(gm->tennis.tut1->activeSelf());
  closeMatch();

  // Football: the time scale stands at 0 until the start popup is confirmed.
  openMatch(0, 2);
  // These frames pass with the time scale at 0, so the tutorial's clock must not move however many
  // are run. Counting starts with startOk, and the same 6.9 and 7.1 s checks follow from there.
  rt.runFrames(600, kDt);
  EXPECT_TRUE(gm->football.tut->activeSelf());
  gm->startOk();
  play(6.9);
  EXPECT_TRUE(gm->football.tut->activeSelf());
  play(0.2);
  EXPECT_FALSE(gm->football.tut->activeSelf());
}

// The match signals are statics that outlive a match. Football rewrites Tries and begoalkeeper on
// every set-up but does not touch the tennis target, so the 12 from tennis level 4 is still there
// during football level 8.
TEST_F(MatchSetup, FootballAfterTennisRewritesTheSignalsButKeepsTheTennisTarget) {
  openMatch(1, 4);
  EXPECT_EQ(GameManager::MaxScoreTennis, 12);
  closeMatch();
  openMatch(0, 8);
  EXPECT_EQ(GameManager::Tries, 12);
  EXPECT_TRUE(GameManager::begoalkeeper);
  EXPECT_EQ(GameManager::MaxScoreTennis, 12);
  closeMatch();
  // Level 8 left begoalkeeper true, so a shooting level has to clear it again.
  openMatch(0, 5);
  EXPECT_FALSE(GameManager::begoalkeeper);
}

TEST_F(MatchSetup, HitterIsPlayerWhenAMatchControllerIsMade) {
  // Hitter is a static too, so it is emptied first to show that opening the match writes it.
  GameManager::Hitter = "";
  openMatch(1, 0);
  EXPECT_EQ(GameManager::Hitter, "Player");
}

// A level without a row has no target to judge: with a fresh target of 0 the match would count
// as won at once. Such a match is refused and the game goes back to the main menu.
TEST_F(MatchSetup, LevelsWithoutARowAreRefused) {
  // The cases cover gaps in the tennis rows, a level asked for under the wrong sport (tennis 2,
  // football 4), a number that fits the football pattern but lies past the last row (32), and an
  // unknown mode.
  struct Case {
    int mode, level;
    const char* line;
  } cases[] = {
      {1, 21, "Level 21 has no foot-tennis row: match refused"},
      {1, 22, "Level 22 has no foot-tennis row: match refused"},
      {1, 24, "Level 24 has no foot-tennis row: match refused"},
      {1, 25, "Level 25 has no foot-tennis row: match refused"},
      {1, 27, "Level 27 has no foot-tennis row: match refused"},
      {1, 28, "Level 28 has no foot-tennis row: match refused"},
      {1, 2, "Level 2 has no foot-tennis row: match refused"},
      {0, 4, "Level 4 has no football row: match refused"},
      {0, 32, "Level 32 has no football row: match refused"},
      {2, 5, "Mode 2 is neither football nor foot tennis: match refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Progress is set to the refused level itself, so a refusal that counted as a win would move
    // it on. The check after the return to the menu expects the same number and a failcount of 0.
    store.setInt("SavedQuest", c.level);
    Log::startCapture();
    openMatch(c.mode, c.level);
    EXPECT_TRUE(Log::contains(c.line));
    EXPECT_FALSE(footballSet->activeSelf());
    EXPECT_FALSE(tennisSet->activeSelf());
    EXPECT_FALSE(popupShown(GameManager::kStartPopup));
    // A refused football match must not leave time held at 0, because no start popup is there to
    // release it.
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Log::contains("won"));
    const std::vector<std::string> ads = adLines();
    // std::find returning end means no banner was requested for the refused match.
    EXPECT_EQ(std::find(ads.begin(), ads.end(), "ad banner show"), ads.end());
    // The change of scene takes effect with the next frame, so the active scene is read after it.
    frames(1);
    EXPECT_EQ(activeScene(), "MainMenu");
    EXPECT_EQ(store.getInt("SavedQuest"), c.level);
    EXPECT_EQ(store.getInt("failcount"), 0);
    closeMatch();
  }
}

}  // namespace
}  // namespace zd
