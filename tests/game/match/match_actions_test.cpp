// The match actions behind the popup buttons, and the ad requests the match makes, in order.
// The offline ad provider is left out, so every service only writes its log line and reports
// nothing ready: the fallbacks run to their last step.
#include <gtest/gtest.h>

#include "game/menus/constids.h"
#include "match_fixture.h"
#include "platform/system/system.h"

namespace zd {
namespace {

using Lines = std::vector<std::string>;

class MatchActions : public test::MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    // In a dry run the address is kept in lastOpened instead of being opened. Both are static, so
    // the old address is cleared to keep an earlier test's value from passing as this one's.
    System::dryRun = true;
    System::lastOpened.clear();
  }
  void TearDown() override { MatchFixture::TearDown(); }
  // A position in the captured log. Handing it to adLines later leaves out what was written before
  // the action under test, such as the banner lines of the set-up.
  std::size_t mark() const { return Log::captured().size(); }
};

// ShowVideoOrInterstitial with nothing ready ends at the splash default ad.
const Lines kVideoOrInterstitial = {"ad rewarded ready defaultZone no",
                                    "ad banner interstitial ready no",
                                    "ad splash default automatic"};

TEST_F(MatchActions, SetUpShowsThenPlacesTheBanner) {
  openMatch(1, 0);
  Lines ads = adLines();
  // An absent line gives ads.size(), which is greater than any real index. That is why the show
  // line is asserted first, and a missing top-center line still fails the last check, since no
  // index equals size + 1.
  auto at = [&](const std::string& l) {
    return std::find(ads.begin(), ads.end(), l) - ads.begin();
  };
  ASSERT_LT(at("ad banner show"), static_cast<long>(ads.size()));
  EXPECT_LT(at("ad banner show"), at("ad banner position top-center"));
  EXPECT_EQ(at("ad banner position top-center") + 1, at("ad banner position 0 0"));
}

TEST_F(MatchActions, StartOkAsksForTheLocationInterstitialAndStartsPlay) {
  openMatch(1, 3);
  ASSERT_FALSE(gm->joystick->activeSelf());
  // Taken after openMatch, so the expected list holds the request of startOk alone.
  const std::size_t from = mark();
  gm->startOk();
  EXPECT_EQ(adLines(from), Lines{"ad location show Default"});
  EXPECT_TRUE(gm->star);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(popupShown(GameManager::kStartPopup));
  EXPECT_TRUE(gm->joystick->activeSelf());
}

TEST_F(MatchActions, PauseAndResumeHideAndShowTheJoystickInTennisOnly) {
  struct Case {
    int mode, level;
  } cases[] = {{1, 0}, {0, 5}};
  // The football row proves the negative: its joystick must stay up through the pause, while the
  // tennis one goes down and comes back.
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    openMatch(c.mode, c.level);
    gm->startOk();
    frames(1);
    const bool tennis = c.mode == 1;
    gm->pauseMenu();
    EXPECT_TRUE(popupShown(GameManager::kPausePopup));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(gm->joystick->activeSelf(), !tennis);
    // Before the start is confirmed the football loop holds the time scale itself, so ten frames
    // here show that once play has begun it does not lift a pause again.
    frames(10);
    EXPECT_EQ(Time::timeScale, 0) << "the loop leaves a pause alone";
    gm->resumeGame();
    EXPECT_FALSE(popupShown(GameManager::kPausePopup));
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(gm->joystick->activeSelf());
    closeMatch();
  }
}

TEST_F(MatchActions, RestartAsksForAnAdAndReloadsTheMatch) {
  openMatch(0, 8);
  gm->pauseMenu();
  const std::size_t from = mark();
  gm->restart();
  EXPECT_EQ(adLines(from), kVideoOrInterstitial) << "restart leaves the banner shown";
  EXPECT_EQ(Time::timeScale, 1);
  // The ad request and the time scale are checked straight after restart, the scene only after a
  // frame. By then the builder has pointed gm at the new match, so the popup checks below read the
  // reloaded one.
  frames(1);
  EXPECT_EQ(activeScene(), "MainScene");
  EXPECT_EQ(store.getInt("levelKey"), 8);
  EXPECT_TRUE(popupShown(GameManager::kStartPopup));
  EXPECT_FALSE(popupShown(GameManager::kPausePopup));
}

TEST_F(MatchActions, HomeHidesTheBannerThenAsksForAnInterstitial) {
  openMatch(1, 0);
  gm->pauseMenu();
  const std::size_t from = mark();
  gm->Home();
  EXPECT_EQ(Time::timeScale, 1);
  // The order matters in this list: the banner goes first, and the interstitial that is not ready
  // has no splash fallback here, unlike the request that restart makes.
  EXPECT_EQ(adLines(from), (Lines{"ad banner hide", "ad banner interstitial ready no"}));
  frames(1);
  EXPECT_EQ(activeScene(), "MainMenu");
}

TEST_F(MatchActions, NextLevelButtonGoesToTheSelectionScreen) {
  openMatch(1, 0);
  Time::timeScale = 0;  // as the won popup leaves it
  const std::size_t from = mark();
  // Not to be confused with nextLevel, which differs only in case and books the win. This one is
  // the button's action and makes no ad request.
  gm->nextlevel();
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(adLines(from).empty());
  frames(1);
  EXPECT_EQ(activeScene(), "InAppPurchase");
}

TEST_F(MatchActions, SkipLevelNoAndVideoNotAvailableOk) {
  openMatch(1, 0);
  // The popups are raised by hand, since only the buttons' effect is tested and no loss has to be
  // played first.
  gm->popups[GameManager::kSkipOffer]->setActive(true);
  gm->skiplevelno();
  EXPECT_FALSE(popupShown(GameManager::kSkipOffer));
  EXPECT_TRUE(popupShown(GameManager::kLostPopup));
  gm->popups[GameManager::kVideoNotAvailable]->setActive(true);
  gm->Videonotavailableok();
  EXPECT_FALSE(popupShown(GameManager::kVideoNotAvailable));
}

TEST_F(MatchActions, RateusOpensTheGamesStorePage) {
  openMatch(1, 0);
  gm->Rateus();
  const std::string expected =
      System::resolveURL(std::string("market://details?id=") + Constids::PACKAGE_NAME);
  // lastOpened was cleared to an empty string in SetUp, so an empty expected address would match
  // even if nothing had been opened.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(System::lastOpened, expected);
}

TEST_F(MatchActions, DelayedAdTasksMakeTheirRequestAfterOneAndAHalfSeconds) {
  struct Case {
    Task (GameManager::*task)();
    const char* line;
    Lines ads;
  } cases[] = {
      {&GameManager::Add1, "add1", kVideoOrInterstitial},
      {&GameManager::Add2, "add2", {"ad splash default automatic"}},
      {&GameManager::Add3, "add3", {"ad sceneinterstitial show"}},
      {&GameManager::Add4, "add4", {"ad banner interstitial ready no"}},
      {&GameManager::Add5, "add5", {"ad splash default automatic"}},
  };
  // Foot tennis is used because its loop leaves the time scale alone. A football match without
  // startOk holds time at 0, so play would stop after one frame and the delays would never run
  // out.
  openMatch(1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::size_t from = mark();
    gm->startTask((gm->*c.task)());
    // 1.4 s and then 0.2 s more put one check on either side of the 1.5 s delay. The tasks run one
    // after another in the same match, which works because each writes its own line.
    play(1.4);
    EXPECT_FALSE(Log::contains(c.line));
    EXPECT_TRUE(adLines(from).empty());
    play(0.2);
    EXPECT_EQ(linesWith(c.line), 1);
    EXPECT_EQ(adLines(from), c.ads);
  }
}

TEST_F(MatchActions, MissingAdComponentsLeaveTheRequestUndone) {
  // Both switches are read while the scene is built, so they have to be set before openMatch.
  withAds = false;
  withSceneInterstitial = false;
  openMatch(1, 0);
  EXPECT_EQ(gm->AdsObj, nullptr);
  EXPECT_EQ(gm->fbads, nullptr);
  gm->startOk();
  EXPECT_TRUE(gm->star);
  gm->startTask(gm->Add3());
  play(1.6);
  // The task still waits and writes its line; only the request itself is dropped.
  EXPECT_TRUE(Log::contains("add3"));
  const std::size_t from = mark();
  gm->restart();
  EXPECT_TRUE(adLines(from).empty());
  frames(1);
  EXPECT_EQ(activeScene(), "MainScene");
}

// A football win on level 17 and a restart from the won popup, request by request.
TEST_F(MatchActions, WinLevelSeventeenThenRestartAdsInOrder) {
  // Progress equals the level played, which is what lets the win advance it to 18. A replay of an
  // earlier level would leave it unchanged.
  store.setInt("SavedQuest", 17);
  openMatch(0, 17);
  gm->startOk();
  // The flag holds one goal at a time, so every goal needs a frame of its own to be counted.
  for (int i = 0; i < 5; ++i) {
    GameManager::Goal = true;
    frames(1);
  }
  const std::size_t from = mark();
  // Passes the delayed ad at 1.5 s and nextLevel at 3 s. The popup then stops time, so play
  // returns before the full 3.1 s.
  play(3.1);
  ASSERT_TRUE(popupShown(GameManager::kWonPopup));
  gm->restart();
  frames(1);
  gm->startOk();
  Lines expected = kVideoOrInterstitial;  // Add1, 1.5 s into the win
  expected.push_back("ad banner hide");   // nextLevel at 3 s
  expected.insert(expected.end(), kVideoOrInterstitial.begin(), kVideoOrInterstitial.end());
  // The reloaded match: its ad components set up, then the banner of the set-up.
  Lines rest;
  for (const std::string& l : adLines(from))
    if (l == "ad banner show" || l.rfind("ad banner position", 0) == 0 ||
        l == "ad location show Default")
      rest.push_back(l);
  Lines got = adLines(from);
  // Only the first seven lines (3 + 1 + 3) are compared in exact order; what the reloaded match
  // writes after them is judged through rest. The min keeps a short log from being padded with
  // empty strings.
  got.resize(std::min(got.size(), expected.size()));
  EXPECT_EQ(got, expected);
  EXPECT_EQ(rest, (Lines{"ad banner show", "ad banner position top-center",
                         "ad banner position 0 0", "ad location show Default"}));
  EXPECT_EQ(store.getInt("SavedQuest"), 18);
}

}  // namespace
}  // namespace zd
