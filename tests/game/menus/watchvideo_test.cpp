// The rewarded-video unlock of the skip offer: its set-up, the video or its interstitial
// fallback on the offline provider, and where each of the three results leads.
#include "game/menus/watchvideo.h"

#include <string>

#include "game/match/game_manager.h"
#include "game/menus/gameplay.h"
#include "game/progress/player_data.h"
#include "platform/ads/banner_interstitial_service.h"
#include "platform/render/texture.h"
#include "platform/system/system.h"
#include "platform/ui/ui.h"
#include "tests/platform/ads/ads_fixture.h"

namespace zd::test {
namespace {

// Every load of MainScene runs the registered builder again, which puts a new manager and a new
// unlock on one object. The gm and unlock fields therefore point at the latest load, and tests may
// use them only after openOffer.
class WatchVideoTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    GameManager::resetStatics();
    gameplay::resetSelection();
    System::editor = false;
    // The match's ad glue gives the service its key; the unlock's own set-up does not.
    BannerInterstitialService::setKey(adSettings().bannerInterstitialKey);
    record.side = 0;
    record.type = 0;
    for (Texture& t : skins) record.texture2Ds.push_back(&t);
    // The two menus are stand-alone scenes with one marker object each; the tests need them only
    // so that the active scene has a name to compare.
    for (const char* n : {"MainMenu", "InAppPurchase"})
      rt.scenes().registerScene(n, [n](Scene& s) { s.createObject(std::string(n) + "Marker"); });
    rt.scenes().registerScene("MainScene", [this](Scene& s) {
      Object& o = s.createObject("GameManager");
      gm = o.addComponent<GameManager>();
      gm->setEnabled(false);  // only its nextLevel is used here
      // The same record stands in both lists, so a skin milestone for either side lands on it and
      // shows under the Side0Type0 keys.
      gm->playerData = {&record};
      gm->enemyData = {&record};
      unlock = o.addComponent<watchvideo>();
      unlock->reward = [g = gm] { g->nextLevel(); };
    });
  }
  // Tests end with the time scale at 0 or the editor flag raised, and both are static, so without
  // this the next test would start with them.
  void TearDown() override {
    AdsFixture::TearDown();
    System::editor = false;
    Time::timeScale = 1;
  }
  // The match scene with the skip offer up: time stands still.
  void openOffer(int savedQuest, int levelKey) {
    // Equal values make the offered level the frontier one; a lower levelKey makes it a replay.
    // Both are stored before the load so that the scene finds them when it starts.
    store.setInt("SavedQuest", savedQuest);
    store.setInt("levelKey", levelKey);
    rt.scenes().loadScene("MainScene");
    frames(1);
    Time::timeScale = 0;
  }
  // With no active scene the name is empty, so a comparison fails cleanly instead of reading
  // through a null pointer.
  std::string activeScene() {
    Scene* s = rt.scenes().activeScene();
    return s ? s->name() : std::string();
  }

  PlayerData record;
  Texture skins[3];
  GameManager* gm = nullptr;
  watchvideo* unlock = nullptr;
};

// The callback is called directly with each result, so no video has to play. The expected scene
// goes with "SavedQuest" before the skip: starting at 1 leads to MainMenu although the value ends
// at 2, while starting at 2 leads to InAppPurchase.
TEST_F(WatchVideoTest, EachResultLeadsOutOfTheMatchAndOnlyAFinishedVideoAdvances) {
  struct Case {
    const char* what;
    ShowResult result;
    int savedQuest, levelKey;
    int savedQuestAfter;
    const char* scene;
    const char* line;
  };
  const Case cases[] = {
      {"frontier at 2 opens the shop", ShowResult::Finished, 2, 2, 3, "InAppPurchase", nullptr},
      {"frontier at 1", ShowResult::Finished, 1, 1, 2, "MainMenu", nullptr},
      {"a replay does not advance", ShowResult::Finished, 3, 0, 3, "InAppPurchase", nullptr},
      {"skipped", ShowResult::Skipped, 5, 5, 5, "InAppPurchase", "Ad Skipped"},
      {"failed", ShowResult::Failed, 1, 1, 1, "MainMenu", "Ad failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one store. Without clearing these marks, the 1 that the first case leaves in
    // "InAppUnlocked" would fail the second, which expects 0.
    store.setInt("InAppUnlocked", 0);
    store.setInt("Tutorial4", 0);
    record.LockTexture(1);
    Log::startCapture();
    openOffer(c.savedQuest, c.levelKey);
    unlock->AdCallbackhanler(c.result);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(store.getInt("SavedQuest"), c.savedQuestAfter);
    const bool watched = c.result == ShowResult::Finished;
    EXPECT_EQ(store.getInt("InAppUnlocked"), watched && c.savedQuest == 2 ? 1 : 0);
    // The milestone of the current "SavedQuest" applies also to a replay.
    EXPECT_EQ(record.getTextureStatus(1), watched && c.savedQuest == 3 ? 1 : 0);
    EXPECT_EQ(store.getInt("Tutorial4"), watched && c.savedQuest == 3 ? 1 : 0);
    if (c.line) {
      EXPECT_TRUE(Log::contains(c.line));
    }
    frames(1);
    EXPECT_EQ(activeScene(), c.scene);
  }
}

// The AdSkip button is the sign that the video is up; after that only its running time has to
// pass.
TEST_F(WatchVideoTest, AVideoWatchedToItsEndGrantsTheSkip) {
  openOffer(1, 1);
  unlock->watchVideo();
  frames(1);
  ASSERT_NE(Ui::findButton("AdSkip"), nullptr);
  runSeconds(OfflineAds::kRewardedSeconds + 0.2);  // real time: it plays at time scale 0
  EXPECT_EQ(store.getInt("SavedQuest"), 2);
  frames(1);
  EXPECT_EQ(activeScene(), "MainMenu");
}

TEST_F(WatchVideoTest, ASkippedVideoLeavesWithoutTheSkip) {
  openOffer(4, 4);
  unlock->watchVideo();
  frames(1);
  ASSERT_TRUE(Ui::press("AdSkip"));
  frames(2);
  EXPECT_EQ(store.getInt("SavedQuest"), 4);
  EXPECT_TRUE(Log::contains("Ad Skipped"));
  EXPECT_EQ(activeScene(), "InAppPurchase");
}

TEST_F(WatchVideoTest, WithoutAVideoAPreloadedInterstitialGrantsTheSkipAtOnce) {
  openOffer(1, 1);
  // Taken away after the scene's set-up has run, so the interstitial preloaded there is still at
  // hand for the fallback.
  ads.rewarded.loaded = false;
  ASSERT_TRUE(BannerInterstitialService::hasPreloadedInterstitial());
  unlock->watchVideo();
  // Read before another frame runs: the fallback grants the skip inside watchVideo and does not
  // wait for the interstitial to be closed.
  EXPECT_EQ(store.getInt("SavedQuest"), 2);
  frames(1);
  EXPECT_EQ(activeScene(), "MainMenu");
  EXPECT_NE(Ui::findButton("AdClose"), nullptr);  // the interstitial stays up over the menu
}

TEST_F(WatchVideoTest, WithNothingToShowTheOfferStays) {
  // Must come before the offer opens, because the set-up at scene start already preloads an
  // interstitial.
  OfflineAds::fill = AdFill::NoFill;
  openOffer(1, 1);
  unlock->watchVideo();
  frames(3);
  EXPECT_EQ(store.getInt("SavedQuest"), 1);
  EXPECT_EQ(activeScene(), "MainScene");
  EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(WatchVideoTest, TheSetUpRunsOnTheDeviceOnly) {
  // The ad lines are counted from the latest mark, which is why the second half can expect none
  // after the four here.
  mark();
  openOffer(1, 1);
  EXPECT_EQ(adLines(), (std::vector<std::string>{"ad rewarded init", "ad banner init",
                                                 "ad banner listener GameManager",
                                                 "ad banner interstitial preload"}));
  EXPECT_EQ(BannerInterstitialService::hasPreloadedInterstitial(), true);

  // The first scene is shut down before the flag is raised, so the second load goes through its
  // set-up afresh, this time as the editor.
  rt.shutdown();
  System::editor = true;
  mark();
  openOffer(1, 1);
  EXPECT_TRUE(adLines().empty());
}

}  // namespace
}  // namespace zd::test
